#pragma once

#include "CountSpinEdit.h"
#include "RotationChart.h"
#include "StringGrid.h"

#include "pairing/StartRun.h"
#include "timetablefile/LocalFiles.h"

#include <QMainWindow>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QPagedPaintDevice;
class QUndoStack;

// The standard report of an error that escaped a command: a modal box with the error's text.
void showErrorReport(QWidget* parent, const char* what);

// The program's one window: the two timetables, the flight count, Start, the waiting-time
// matrix, the pairs, the total, the File menu with Default, Reset and Exit, and the Edit menu
// with Undo and Redo of every change to the timetables and the count.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The controls, named as the Start run knows them.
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

    // What the user typed into the timetables and the count, as one value for undo.
    struct TimetableSnapshot {
        QStringList ma;
        QStringList am;
        QString count;
        bool operator==(const TimetableSnapshot&) const = default;
    };

    // What outlives a run: the count, the matrix, the best total and pairing.
    const pairing::RunState& runState() const { return runState_; }
    QUndoStack& undoStack() { return *undoStack_; }
    // The timetable file last opened or saved; empty before either.
    const QString& currentFile() const { return currentFile_; }

    // How saves write to the disk: the system's write() unless a test makes writes fail.
    void setWriteChunk(timetablefile::WriteChunk write) { writeChunk_ = std::move(write); }

    // The rotation chart window, once opened.
    RotationChart* rotationChart() const { return chart_; }

public slots:
    void FormCreate();
    void BtnStartClick();
    void LoadClick();
    void ResetClick();
    void ExitClick();
    void openRotationChart();

    // Files. Each says what went wrong in a message box and then changes nothing.
    void openClick();
    bool saveClick();
    bool saveAsClick();
    void exportResultsClick();
    void printClick();
    bool openFile(const QString& path);
    bool saveFile(const QString& path);
    bool exportResults(const QString& path);
    // Draws the page Print… prints: both timetables, the matrix with the chosen pairs marked,
    // the pairs, the total and the rotation chart.
    void printResults(QPagedPaintDevice& device);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TimetableChange;

    void startRun();
    void createControls();
    void createMenu();
    void nameControls();
    void placeResultControls(QSize client);
    void explainResults(const pairing::RunSummary& summary);
    QString refusal(const pairing::InvalidTimetable& invalid) const;
    std::string decimalSeparator() const;

    // Undo: every change to the timetables or the count becomes one step from the state last
    // recorded to the state now.
    TimetableSnapshot snapshot() const;
    void restoreSnapshot(const TimetableSnapshot& state);
    void recordChange(const QString& what);

    // Whether the timetables differ from the file last opened or saved (or from start-up), shown
    // by the title's mark; and the question before discarding such changes.
    void updateTitle();
    bool maybeSave();
    void showFileError(const QString& text);
    // Saves `bytes` as `path` whole or not at all; on failure says why and returns false.
    bool saveWhole(const QString& path, const std::string& bytes);
    QString fileDialogFolder() const;

    pairing::RunState runState_;
    QUndoStack* undoStack_;
    TimetableSnapshot recorded_;
    bool restoring_ = false;
    ChartData chartData_;
    RotationChart* chart_ = nullptr;
    std::optional<pairing::RunSummary> results_; // of the run whose results are shown
    TimetableSnapshot saved_;
    QString currentFile_;
    timetablefile::WriteChunk writeChunk_;
};
