#pragma once

// The program's one window, unit Mexico. Its names are those of the program it was first
// written as; a newcomer meets them here:
//   TForm1            the main window
//   EditKol           the count field: how many flights of each timetable a run reads
//   GridMA, GridAM    the Mexico City -> Acapulco and Acapulco -> Mexico City timetables
//   GridTW            the waiting-time matrix
//   GridRez           the pairs: each crew's outbound and return flight
//   LabeledEdit       the total waiting time
//   BtnStartClick     Start: one run over the timetables
//   LoadClick         the command Default: the built-in five-flight timetable
//   ResetClick        the command Reset: Default with every other column blanked
//   FormCreate        what start-up fills in

#include "CountSpinEdit.h"
#include "PlannerPanel.h"
#include "RotationChart.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TimetableFiles.h"
#include "TimetableHistory.h"

#include "pairing/StartRun.h"
#include "windowlogic/MatrixSheet.h"
#include "windowlogic/ResultsFreshness.h"

#include <QMainWindow>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QPagedPaintDevice;
class QSettings;

// The standard report of an error that escaped a command: a modal box with the error's text.
void showErrorReport(QWidget* parent, const char* what);

// The window: the two timetables, the flight count, Start, the waiting-time matrix, the pairs,
// the total, the File menu (with Default, Reset and Exit), Edit with Undo and Redo, and View
// with the rotation chart. It builds the controls and wires them to the Start run, to its undo
// history, to its files and to printing, each of which lives in a room of its own. Controls
// carry their names above as object names.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // What outlives a run: the count, the matrix, the best total and pairing.
    const pairing::RunState& runState() const { return runState_; }
    TimetableFiles& files() { return *files_; }
    TimetableHistory& history() { return *history_; }
    // The planner panel, once opened.
    PlannerPanel* planner() const { return planner_; }
    // The rotation chart window, once opened.
    RotationChart* rotationChart() const { return chart_; }
    // The window's size and place and whether the planner is open, kept in `settings` for the
    // next start and taken from it then.
    void saveLayout(QSettings& settings) const;
    void restoreLayout(const QSettings& settings);
    // Draws the page Print… prints onto any paged device.
    void printResults(QPagedPaintDevice& device) const;

public slots:
    void FormCreate();
    void BtnStartClick();
    void LoadClick();
    void ResetClick();
    void ExitClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void createMenu();
    void nameControls();
    void placeResultControls(QSize client);
    void startRun();
    void explainResults(const pairing::RunSummary& summary);
    // What the status line says beside the results of `summary`: the smallest total when the
    // total shown is larger; empty otherwise.
    QString resultsNote(const pairing::RunSummary& summary) const;
    QString refusal(const pairing::InvalidTimetable& invalid) const;
    std::string decimalSeparator() const;
    pairing::TypedTimetable typedTimetable() const;
    void enterTimetable(const pairing::TypedTimetable& typed);
    void openRotationChart();
    void openPlanner();
    // Fits the window and the planner to the screen: see the definition.
    void fitPlanner();
    // How wide the results are at their smallest, with the whole matrix of the results shown.
    int resultsWidth() const;
    void printClick();
    // Marks the results shown as belonging to the timetable before the last change, or not.
    void setResultsStale(bool stale);
    // Fills both timetables from a block of pasted lines, one step of undo.
    void pasteBlock(const windowlogic::PastePlan& block);
    // Marks the matrix and fills the chart for the pairing shown (Start's or the planner's
    // variant), with the pinned and forbidden pairs and, when asked, the prices of the pairs.
    void showMatrixMarks();
    // Pins or forbids the pair of the matrix's current cell, or lifts that rule if it is set;
    // one step of undo.
    void toggleRule(StringGrid::CellRule rule);
    void setRules(std::vector<std::string> pinned, std::vector<std::string> forbidden, const QString& what);

    QLabel* StaticText1;
    QLabel* Label1;
    CountSpinEdit* EditKol;
    StringGrid* GridMA;
    QLabel* StaticText2;
    StringGrid* GridAM;
    QPushButton* BtnStart;
    StringGrid* GridTW;
    StringGrid* GridRez;
    QLineEdit* LabeledEdit;
    QLabel* LabeledEditLabel;
    QMenu* File;
    QAction* Open;
    QAction* Save;
    QAction* SaveAs;
    QAction* ExportResults;
    QAction* Print;
    QAction* Load;
    QAction* Reset;
    QAction* Exit;
    QMenu* Edit;
    QAction* Undo;
    QAction* Redo;
    QMenu* View;
    QAction* ShowRotationChart;
    QAction* ShowPlanner;
    QAction* PinPair;
    QAction* ForbidPair;
    QAction* BackToStart;
    StatusLine* statusLine_;

    pairing::RunState runState_;
    std::optional<pairing::RunSummary> results_; // of the run whose results are shown
    windowlogic::RotationData chartData_;
    bool resultsStale_ = false;
    // The planner's rules, part of the typed timetable; whether the results shown are current.
    std::vector<std::string> pinnedPairs_;
    std::vector<std::string> forbiddenPairs_;
    windowlogic::ResultsFreshness freshness_{pairing::TypedTimetable::blank()};
    bool ruleSaid_ = false;                // the status line tells what a rule did
    std::optional<windowlogic::MatrixSheet> matrixSheet_; // what the matrix grid shows of current results
    QLabel* variantShown_ = nullptr; // "вариант N" over the matrix while a variant's marks are shown
    RotationChart* chart_ = nullptr;
    PlannerPanel* planner_ = nullptr;
    TimetableHistory* history_;
    TimetableFiles* files_;
};
