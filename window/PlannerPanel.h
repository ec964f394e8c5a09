#pragma once

#include "pairing/TypedTimetable.h"
#include "planner/Planner.h"

#include <QDockWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The planner beside the results ("Планировщик"): for every flight of the timetable as it
// stands, what the total becomes if its departure moved by each step of five minutes within an
// hour, its stable range and the best single move (framed); Enter or a double click on a cell
// makes that move. Below, Improve finds the best timetable within a window, with flights
// locked in the table's first column, and Apply writes it. Every change to the timetable is one
// step of undo, written in departure order as hours that read back to the exact minute.
class PlannerPanel : public QDockWidget {
    Q_OBJECT

public:
    struct Window {
        std::function<pairing::TypedTimetable()> timetable; // as typed now
        std::function<std::string()> decimalSeparator;
        std::function<void(const pairing::TypedTimetable&, const QString&)> apply; // one step of undo
    };
    PlannerPanel(Window window, QWidget* parent);

    QTableWidget* whatIfTable() const { return table_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Works the panel out again from the timetable as it stands.
    void refresh();
    // Moves the flight of `row` by the shift of `column`.
    void applyCell(int row, int column);
    void improve();
    void applyImprovement();

private:
    static constexpr int Range = 60;
    static constexpr int Step = 5;
    static constexpr int FirstShiftColumn = 3; // after the lock, the flight's departure and stable range

    // The window's timetable with `departures` written in departure order.
    void write(const planner::Departures& departures, const QString& what);
    QString flightCaption(const planner::Flight& flight) const;

    Window window_;
    QLabel* summary_;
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
};
