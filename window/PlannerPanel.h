#pragma once

#include "VariantsTab.h"

#include "pairing/TypedTimetable.h"
#include "planner/Planner.h"
#include "windowlogic/BackgroundWork.h"
#include "windowlogic/PlannerSheet.h"

#include <QDockWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QProgressDialog;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

// The planner beside the results ("Планировщик"): for every flight of the timetable as it
// stands, what the total becomes if its departure moved by each step of five minutes within an
// hour, its stable range and the best single move (framed); Enter or a double click on a cell
// makes that move. Below, Improve finds the best timetable within a window, with flights
// locked in the table's first column (in the background; a search longer than 100 ms shows
// its progress and can be cancelled), and Apply writes it. Every change to the timetable is one
// step of undo, written in departure order as hours that read back to the exact minute. Beside
// each flight, its whole-day curve (every shift within ±12 hours, now marked, the stable range
// shaded), worked out in the background so that typing never waits for it. Those are the tab
// "Сдвиги"; the tab "Варианты" holds the choices among pairings (VariantsTab).
class PlannerPanel : public QDockWidget {
    Q_OBJECT

public:
    struct Window {
        std::function<pairing::TypedTimetable()> timetable; // as typed now
        std::function<std::string()> decimalSeparator;
        // One step of undo, its flights gone to `places`.
        std::function<void(const pairing::TypedTimetable&, const QString&, const windowlogic::ColumnPlaces& places)> apply;
        std::function<QString()> timetableFile; // empty before one is opened or saved
    };
    PlannerPanel(Window window, QWidget* parent);
    ~PlannerPanel() override;

    // The day curves shown, once worked out for the timetable as it stands.
    const std::vector<planner::DayCurve>& dayCurves() const { return sheet_.curves(); }
    // Waits until the work in the background (the table, the variants, the day curves, Improve)
    // is done and shown, for tests and screenshots.
    void waitForWork();
    // Whether the table and the variants shown belong to a timetable before the one typed now,
    // while those of this one are worked out.
    bool catchingUp() const { return shownGeneration_ != work_.generation(); }

    QTableWidget* whatIfTable() const { return table_; }
    // How wide the panel would like to be: the table's flights and its shifts from -30 to +30
    // minutes whole, the lock, stable range and day columns scrolled out of view if need be.
    int preferredWidth() const;
    // How tall the panel would like to be: the what-if table's rows whole, and the rest of it.
    int preferredHeight() const;
    // The best single move's cell, when the table shows one.
    QTableWidgetItem* bestMoveItem() const;
    // The what-if table's columns: the lock, the whole-day stable range, the day's curve, then
    // the shifts. Each row's header names its flight with its departure.
    static constexpr int StableColumn = windowlogic::PlannerSheet::StableColumn;
    static constexpr int CurveColumn = windowlogic::PlannerSheet::CurveColumn;
    static constexpr int FirstShiftColumn = windowlogic::PlannerSheet::FirstShiftColumn;

    // The locks follow their flights to where a step of undo, its undo or its redo put them.
    void followFlights(const windowlogic::ColumnPlaces& places) { sheet_.followFlights(places); }

    VariantsTab* variants() const { return variants_; }
    QTabWidget* tabs() const { return tabs_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Works the panel out again from the timetable as it stands.
    void refresh();
    // Moves the flight of `row` by the shift of `column`.
    void applyCell(int row, int column);
    void improve();
    void applyImprovement();
    // Stops a search under way, which then answers with the best found so far.
    void stopSearch();
    // Scrolls the table so that the best single move is in view; done when it changes, when the
    // panel is shown and when the table is resized.
    void bringBestIntoView();

private:
    // What the panel shows of one timetable, worked out in the background.
    struct Figures {
        planner::WhatIf whatIf;
        VariantsTab::Figures variants;
    };
    void showFigures(const planner::Departures& departures, const pairing::TypedTimetable& typed, Figures figures);
    void showDayCurves(std::vector<planner::DayCurve> curves);
    void showImprovement(int generation, bool cancelled, planner::Improvement found);
    // Puts the sheet's cell into the table's item at `row`, `column`.
    void fillCell(int row, int column);
    void write(const std::optional<windowlogic::PlannerChange>& change);
    void copyTable() const;

    Window window_;
    QTabWidget* tabs_;
    VariantsTab* variants_;
    QLabel* summary_;
    QLabel* catchingUp_; // "Пересчёт…" while the figures shown are of the timetable before
    QTableWidget* table_;
    QSpinBox* windowMinutes_;
    QSpinBox* step_;
    QPushButton* improveButton_;
    QLabel* improveSummary_;
    QListWidget* moves_;
    QPushButton* applyButton_;
    windowlogic::PlannerSheet sheet_;
    int shownGeneration_ = 0; // the work's generation of the figures shown
    std::shared_ptr<std::atomic<bool>> cancelSearch_;
    std::optional<std::pair<int, int>> shownBest_; // the best move's cell last brought into view
    bool improving_ = false;
    int search_ = 0; // the Improve under way: a late timer of an earlier one shows nothing
    QProgressDialog* progress_ = nullptr;
    windowlogic::BackgroundWork work_; // last: its workers end before the rest goes
};
