#pragma once

// The planner's tab "Сдвиги" as both windows show it: for the timetable as it stands, its
// what-if table (one row a flight: its lock, its whole-day stable range, its day curve, then what
// the total becomes with its departure moved by each shift), the summary above it, the line said
// while the figures shown belong to the timetable before, the best move, the current cell kept on
// its flight and shift, the locks that follow their flights, and Improve's texts and result.
// A window builds its controls from these rows and cells and paints them; the rules, texts and
// number formats are all here.

#include "windowlogic/EditHistory.h"
#include "windowlogic/FlightLocks.h"

#include "pairing/TypedTimetable.h"
#include "planner/Planner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace windowlogic {

// The shifts of the what-if table: -60..+60 minutes by 5.
inline constexpr int PlannerRange = 60;
inline constexpr int PlannerStep = 5;

// Said while the table shown belongs to the timetable before the one typed now.
inline constexpr const char* CatchingUpText = "Пересчёт: таблица ниже — прежнего расписания…";
// Improve's texts: under way, its progress box, and the names a screen reader gives them.
inline constexpr const char* SearchingText = "Поиск…";
inline constexpr const char* SearchProgressText = "Поиск лучшего расписания…";
inline constexpr const char* SearchProgressName = "Ход поиска лучшего расписания";
inline constexpr const char* WhatIfTableName = "Ожидание при сдвиге одного рейса, разница с нынешним, мин";
inline constexpr const char* ImproveWindowName = "Окно сдвига, мин";
inline constexpr const char* ImproveStepName = "Шаг сдвига, мин";
inline constexpr const char* ImproveWindowCaption = "Окно, мин:";
inline constexpr const char* ImproveStepCaption = "Шаг, мин:";
inline constexpr const char* ImproveMovesName = "Предлагаемые сдвиги";
inline constexpr const char* PlannerTitle = "Планировщик";
inline constexpr const char* ShiftsTabName = "Сдвиги";
inline constexpr const char* VariantsTabName = "Варианты";
inline constexpr const char* PlannerTabsDescription = "Вкладки «Сдвиги» и «Варианты»; Ctrl+Tab — следующая";
// Undo's steps of the planner.
inline constexpr const char* MoveStep = "Сдвиг рейса";
inline constexpr const char* ImproveStep = "Улучшение расписания";
// Improve's window and step as the tab opens, and their bounds.
inline constexpr int ImproveWindowDefault = 30;
inline constexpr int ImproveStepDefault = PlannerStep;
inline constexpr int ImproveLimit = 720;

// How a shift's total compares with the total now: the cell's colour by role.
enum class Difference { None, Better, Worse, Same };

// A colour as red, green and blue, 0..255.
struct Rgb {
    int red = 255, green = 255, blue = 255;
    bool operator==(const Rgb&) const = default;
};

// The ground of a cell of `difference` minutes: saving green, extra waiting red, the stronger
// the larger the difference up to two hours; no difference white. O(1).
Rgb differenceGround(std::int64_t difference);
// The frame of the best single move.
inline constexpr Rgb BestMoveFrame{0x10, 0x50, 0x10};
// The day curve's thumbnail: the stable range's shade, the line at now, the curve.
inline constexpr Rgb StableShade{0xCF, 0xE2, 0xF3};
inline constexpr Rgb NowLine{0x30, 0x30, 0x30};
inline constexpr Rgb CurveLine{0x1F, 0x6F, 0xB4};

// One cell of the what-if table. `said` is what a screen reader hears of it (empty: its text).
struct SheetCell {
    std::string text;
    std::string tooltip;
    std::string said;
    std::string description; // a screen reader's description: the best move says so
    Difference difference = Difference::None;
    std::int64_t amount = 0; // the difference with now, when there is one
    bool best = false;
    bool checkable = false; // the lock
    bool checked = false;
    bool curve = false; // the row's day curve is drawn in it, once it has arrived
};

// A flight's day curve as a thumbnail in a box of width 1 and height 1, y downwards: the stable
// range's shade from x `stableLeft` to `stableRight`, the line at now at x `now`, and the curve as
// strokes of points (a gap where no pairing without impossible pairs remains).
struct Thumbnail {
    struct Point {
        double x = 0, y = 0;
    };
    double stableLeft = 0, stableRight = 0, now = 0.5;
    std::vector<std::vector<Point>> strokes;
};
// O(points of the curve).
Thumbnail thumbnail(const planner::DayCurve& curve);

// The timetable as typed read for the planner, or why it cannot be: the count unset or out of
// bounds, or the cell the Start run refuses and why. O(n^3).
std::variant<planner::Departures, std::string> plannerDepartures(const pairing::TypedTimetable& typed,
                                                                 const std::string& decimalSeparator);

// Whether the timetable holds pinned or forbidden pairs, which the what-if table and Improve
// leave out. O(1).
bool hasRules(const pairing::TypedTimetable& typed);

// What a change made from the planner writes: the window's timetable with the new departures in
// departure order, undo's step name, and where each flight went (for the locks and the current
// cell).
struct PlannerChange {
    pairing::TypedTimetable typed;
    std::string step;
    ColumnPlaces places;
};

class PlannerSheet {
public:
    // The columns: the lock, the whole-day stable range, the day curve, then the shifts.
    static constexpr int LockColumn = 0;
    static constexpr int StableColumn = 1;
    static constexpr int CurveColumn = 2;
    static constexpr int FirstShiftColumn = 3;

    // The figures of a timetable read and worked out: the table and the summary are of it, the
    // stable ranges and day curves wait for showCurves, Improve's result is dropped. The current
    // cell (unless one is to be kept from a change) stays on its flight and shift: give the one
    // shown now as `currentRow`, `currentColumn` (-1 for none). Precondition: `whatIf` is of
    // `departures` with shifts -PlannerRange..PlannerRange by PlannerStep. O(rows · shifts).
    void show(const planner::Departures& departures, planner::WhatIf whatIf, bool rules, int currentRow = -1,
              int currentColumn = -1);
    // The timetable cannot be read: an empty table and `why` as the summary.
    void showUnreadable(std::string why);
    // The day curves of the timetable shown, one per row in the table's order. O(rows).
    void showCurves(std::vector<planner::DayCurve> curves);

    bool hasTable() const { return whatIf_.has_value(); }
    const std::optional<planner::Departures>& departures() const { return departures_; }
    const std::optional<planner::WhatIf>& whatIf() const { return whatIf_; }
    const std::vector<planner::DayCurve>& curves() const { return curves_; }
    const std::string& summary() const { return summary_; }

    int rowCount() const;
    int columnCount() const;
    // "Закр.", "Устойчив", "Сутки, ±12 ч", "-60", ..., "0", ..., "+60". Precondition: 0 <= column
    // < columnCount() (asserted). O(1).
    std::string header(int column) const;
    // "Мехико 9:50 (3)": the row's flight in the timetable shown. Precondition: 0 <= row <
    // rowCount() (asserted). O(1).
    std::string rowLabel(int row) const;
    const planner::Flight& flight(int row) const;
    // Preconditions as header's and rowLabel's. O(1) (the curve's said text O(1441)).
    SheetCell cell(int row, int column) const;
    // What a screen reader hears of a cell where a window reads a row as one item, its current
    // cell at `column`: the cell's said text (else its tooltip, else its column's header and its
    // text), after the row's flight unless that text names it. Preconditions as cell's.
    // O(1) (a curve's O(1441)).
    std::string spokenCell(int row, int column) const;
    // The day curve of the row, once arrived; nullptr before. O(1).
    const planner::DayCurve* curve(int row) const;
    // The best single move's row and column, when the table shows one. O(rows · shifts).
    std::optional<std::pair<int, int>> bestCell() const;
    // The column of `shift` minutes, or -1. O(shifts).
    int shiftColumn(std::int32_t shift) const;

    // The lock of the row's flight; it stays with the flight, not the row. O(1).
    bool locked(int row) const;
    void setLocked(int row, bool locked);
    // The locks follow their flights to where a change, its undo or its redo put them.
    void followFlights(const ColumnPlaces& places) { locks_.follow(places); }

    // The change a move of the row's flight by the column's shift makes, or nothing for a cell
    // of no move (not a shift, shift 0, or no table). The current cell stays on the flight,
    // which the next show() keeps. O(n log n).
    std::optional<PlannerChange> move(int row, int column, const pairing::TypedTimetable& typed,
                                      const std::string& decimalSeparator);
    // The change Apply writes: the improvement found, or nothing when it moves no flight.
    std::optional<PlannerChange> applyImprovement(int currentRow, int currentColumn, const pairing::TypedTimetable& typed,
                                                  const std::string& decimalSeparator);
    // The cell to make current after show(), kept by flight and shift; reset once read.
    std::optional<std::pair<int, int>> takeKeptCurrent();

    // Improve's locks, in the planner's order: Mexico City flights first. Precondition: a table
    // is shown. O(n).
    std::vector<bool> improveLocks() const;
    // Improve's answer, shown as its summary and its moves; `typed` and `decimalSeparator` are
    // the window's, for what Start will show of the new timetable. O(n^3).
    void showImprovement(planner::Improvement found, bool cancelled, const pairing::TypedTimetable& typed,
                         const std::string& decimalSeparator);
    // "До: 210 мин, после: 180 мин — лучшее доказано. Start покажет: ...", empty before Improve.
    const std::string& improveSummary() const { return improveSummary_; }
    // One line per move: "Мехико 7:00 (1) → 6:30 (−30 мин)".
    const std::vector<std::string>& improveMoves() const { return improveMoves_; }
    bool canApply() const { return improvement_ && !improvement_->moves.empty(); }
    // Forgets Improve's answer (the timetable changed).
    void dropImprovement();

    // The whole table as tab-separated text, a header line first ("Рейс", then the columns'
    // headers), one line a flight: what Copy puts on the clipboard. O(rows · shifts).
    std::string copyText() const;

private:
    std::optional<planner::Departures> departures_;
    std::optional<planner::WhatIf> whatIf_;
    std::vector<planner::DayCurve> curves_;
    std::string summary_;
    FlightLocks locks_; // a setting of the planner: no undo, no file
    std::optional<std::pair<planner::Flight, int>> keepCurrent_; // the flight and column to come back to
    std::optional<std::pair<int, int>> keptCurrent_;             // found by the last show()
    std::optional<planner::Improvement> improvement_;
    std::string improveSummary_;
    std::vector<std::string> improveMoves_;
};

} // namespace windowlogic
