#pragma once

#include "VariantsTab.h"

#include "pairing/TypedTimetable.h"
#include "planner/Planner.h"
#include "windowlogic/FlightLocks.h"

#include <QDockWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <future>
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
    const std::vector<planner::DayCurve>& dayCurves() const { return curves_; }
    // Waits until the work in the background (the table, the variants, the day curves, Improve)
    // is done and shown, for tests and screenshots.
    void waitForWork();
    // Whether the table and the variants shown belong to a timetable before the one typed now,
    // while those of this one are worked out.
    bool catchingUp() const { return shownGeneration_ != generation_; }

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
    static constexpr int StableColumn = 1;
    static constexpr int CurveColumn = 2;
    static constexpr int FirstShiftColumn = 3;

    // The locks follow their flights to where a step of undo, its undo or its redo put them.
    void followFlights(const windowlogic::ColumnPlaces& places) { locks_.follow(places); }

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
    static constexpr int Range = 60;
    static constexpr int Step = 5;

    // What the panel shows of one timetable, worked out in the background.
    struct Figures {
        planner::WhatIf whatIf;
        VariantsTab::Figures variants;
    };
    // The timetable typed last, waiting to be worked out.
    struct Latest {
        int generation;
        pairing::TypedTimetable typed;
        planner::Departures departures;
    };
    // Starts working out the latest timetable, unless a computation is under way (it starts
    // the next when it ends).
    void workOutLatest();
    void showFigures(const Latest& latest, const Figures& figures);
    void showDayCurves(int generation, std::vector<planner::DayCurve> curves);
    void showImprovement(int generation, bool cancelled, planner::Improvement found);
    // The window's timetable with `departures` written in departure order, and written so.
    pairing::TypedTimetable typedFor(const planner::Departures& departures) const;
    void write(const planner::Departures& departures, const QString& what);
    // "Мехико 9:50 (3)": the flight in the timetable the table shows.
    QString flightCaption(const planner::Flight& flight) const;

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
    std::optional<planner::Departures> departures_;
    std::optional<planner::WhatIf> whatIf_;
    std::optional<planner::Improvement> improvement_;
    std::vector<planner::DayCurve> curves_;
    int generation_ = 0; // of the last refresh: figures and curves of an older timetable are dropped
    int shownGeneration_ = 0;
    std::shared_ptr<std::atomic<int>> latestGeneration_ = std::make_shared<std::atomic<int>>(0); // for the workers
    std::optional<Latest> latest_;
    bool figuresRunning_ = false;
    windowlogic::FlightLocks locks_; // a setting of the panel: no undo, no file
    std::optional<std::pair<planner::Flight, int>> keepCurrent_; // flight and column to come back to
    std::shared_ptr<std::atomic<bool>> cancelSearch_;
    std::optional<planner::WhatIf::Move> shownBest_; // the best move last brought into view
    bool improving_ = false;
    int search_ = 0; // the Improve under way: a late timer of an earlier one shows nothing
    QProgressDialog* progress_ = nullptr;
    std::vector<std::future<void>> working_;
};
