/*
 * Holds the planner's what-if table for one timetable and answers for its rows, cells, spoken
 * texts and changes. Figures arrive in two steps: show() replaces the table and clears the day
 * curves, and showCurves() adds them later, so cells that need a curve have a waiting or blank
 * form. move() and applyImprovement() alter nothing in the table; they return the timetable to
 * write and remember the current flight at its new place, which the next show() looks up and
 * takeKeptCurrent() hands over once. Locks are kept by direction and column, so they must be told
 * of each reordering through followFlights().
 */
#include "PlannerSheet.h"

#include "pairing/ResultDisplay.h"
#include "planner/FlightLabels.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <utility>

namespace windowlogic {

namespace {

constexpr int DayShifts = 720; // a day curve's shifts run from -720 to +720

// Zero gets no sign, and a negative number brings its own minus from to_string.
std::string signedNumber(std::int64_t value)
{
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

} // namespace

// The colour fades two channels by one step a minute: -30 gives {225, 255, 225}, and +120 or more
// gives {255, 135, 135}. The cap keeps the channels in range, and 0 takes the second branch with
// strength 0, which is white.
Rgb differenceGround(std::int64_t difference)
{
    const int strength = static_cast<int>(std::min<std::int64_t>(std::abs(difference), 120));
    return difference < 0 ? Rgb{255 - strength, 255, 255 - strength} : Rgb{255, 255 - strength, 255 - strength};
}

Thumbnail thumbnail(const planner::DayCurve& curve)
{
    Thumbnail drawn;
    // Maps a shift to the box's width: -720 gives 0, 0 gives 0.5 and +720 gives 1.
    const auto x = [](int shift) { return (shift + DayShifts) / (2.0 * DayShifts); };
    drawn.stableLeft = x(curve.stableLow);
    drawn.stableRight = x(curve.stableHigh);
    drawn.now = x(0);
    // The bounds come only from shifts that have a total. When none has one, both are 0 and the
    // loop below draws no stroke.
    const auto [least, most] = [&] {
        std::optional<std::int64_t> low, high;
        for (const auto& total : curve.totals)
            if (total) {
                low = low ? std::min(*low, *total) : *total;
                high = high ? std::max(*high, *total) : *total;
            }
        return std::pair{low.value_or(0), high.value_or(0)};
    }();
    // At least 1, so a flat curve does not divide by zero; its points all land at y = 1, the
    // bottom of the box.
    const double span = static_cast<double>(std::max<std::int64_t>(most - least, 1));
    bool drawing = false;
    for (int i = 0; i < static_cast<int>(curve.totals.size()); ++i) {
        const auto& total = curve.totals[static_cast<std::size_t>(i)];
        if (!total) {
            drawing = false;
            continue;
        }
        // A stroke is opened at the first point after a gap, not at the gap itself, so no empty
        // stroke is ever stored.
        if (!drawing)
            drawn.strokes.emplace_back();
        // Index i stands for shift i - 720. With totals from 100 to 300, a total of 150 gives y =
        // 1 - 50/200 = 0.75, so smaller waits lie lower.
        drawn.strokes.back().push_back({x(i - DayShifts), 1.0 - static_cast<double>(*total - least) / span});
        drawing = true;
    }
    return drawn;
}

std::variant<planner::Departures, std::string> plannerDepartures(const pairing::TypedTimetable& typed,
                                                                 const std::string& decimalSeparator)
{
    const std::optional<std::int32_t> count = pairing::StrToInt(typed.count);
    // The bounds are checked first because the count tells readDepartures how many flights to
    // read.
    if (!count || *count < pairing::MinFlights || *count > pairing::MaxFlights)
        return std::string("Количество рейсов не задано");
    const auto read = planner::readDepartures(typed, *count, decimalSeparator);
    if (const auto* invalid = std::get_if<pairing::InvalidTimetable>(&read)) {
        const std::string& cell =
            invalid->timetable == pairing::Direction::MexicoAcapulco ? typed.ma[invalid->col] : typed.am[invalid->col];
        return "Расписание не читается: " + pairing::refusalText(*invalid, cell, decimalSeparator);
    }
    return std::get<planner::Departures>(read);
}

bool hasRules(const pairing::TypedTimetable& typed)
{
    return !typed.pinnedPairs.empty() || !typed.forbiddenPairs.empty();
}

void PlannerSheet::show(const planner::Departures& departures, planner::WhatIf whatIf, bool rules, int currentRow,
                        int currentColumn)
{
    assert(whatIf.range == PlannerRange && whatIf.step == PlannerStep);
    // Must come before whatIf_ is replaced, since flight() reads the table still on view. A flight
    // already kept by a change takes precedence: it holds the place in the new timetable, while
    // `currentRow` still points into the old one.
    if (!keepCurrent_ && whatIf_ && currentRow >= 0 && currentRow < rowCount())
        keepCurrent_ = std::pair{flight(currentRow), currentColumn};
    departures_ = departures;
    whatIf_ = std::move(whatIf);
    // The old curves are matched to rows by position alone, so left in place they would be shown
    // against the new table's flights.
    curves_.clear();
    summary_ = whatIf_->total ? "Суммарное ожидание сейчас: " + std::to_string(*whatIf_->total) + " мин."
                              : std::string("Нет пар без невозможных смен.");
    if (!planner::inDepartureOrder(departures))
        summary_ += " Расписание не по порядку вылета: планировщик берёт его упорядоченным.";
    if (whatIf_->best)
        summary_ += " Лучший одиночный сдвиг обведён.";
    if (rules)
        summary_ += " Сдвиги и Improve — правила не учитываются: закреплённые и запрещённые пары действуют только в "
                    "«Вариантах».";
    // The kept flight is searched for again because its row may differ in the new table. If it is
    // no longer there, nothing is kept; a column outside the table, such as -1, is clamped into
    // it.
    keptCurrent_.reset();
    if (keepCurrent_) {
        for (int r = 0; r < rowCount(); ++r)
            if (flight(r) == keepCurrent_->first)
                keptCurrent_ = std::pair{r, std::clamp(keepCurrent_->second, 0, columnCount() - 1)};
        keepCurrent_.reset();
    }
}

// The locks and a flight kept by a change are left alone, so that flight can still be found by the
// next show().
void PlannerSheet::showUnreadable(std::string why)
{
    departures_.reset();
    whatIf_.reset();
    curves_.clear();
    summary_ = std::move(why);
    keptCurrent_.reset();
}

void PlannerSheet::showCurves(std::vector<planner::DayCurve> curves)
{
    curves_ = std::move(curves);
}

// Zero without a table, which makes every row index invalid and lets loops over the rows run
// without a check of their own.
int PlannerSheet::rowCount() const
{
    return whatIf_ ? static_cast<int>(whatIf_->rows.size()) : 0;
}

// With shifts from -60 to +60 by 5 this is 3 + 25 = 28.
int PlannerSheet::columnCount() const
{
    return whatIf_ ? FirstShiftColumn + static_cast<int>(whatIf_->shifts.size()) : 0;
}

std::string PlannerSheet::header(int column) const
{
    assert(column >= 0 && column < columnCount());
    switch (column) {
    case LockColumn:
        return "Закр.";
    case StableColumn:
        return "Устойчив";
    case CurveColumn:
        return "Сутки, ±12 ч";
    default:
        // Column 3 is the first shift, -60; column 15 has index 12 and so reads "0".
        return signedNumber(whatIf_->shifts[static_cast<std::size_t>(column - FirstShiftColumn)]);
    }
}

// The reference points into whatIf_ and is good only until the next show() or showUnreadable().
const planner::Flight& PlannerSheet::flight(int row) const
{
    assert(row >= 0 && row < rowCount());
    return whatIf_->rows[static_cast<std::size_t>(row)].flight;
}

std::string PlannerSheet::rowLabel(int row) const
{
    return planner::flightLabel(*departures_, flight(row));
}

// Bounded by the curves and not by the rows: until showCurves() the list is empty and each row
// gets nullptr.
const planner::DayCurve* PlannerSheet::curve(int row) const
{
    return row >= 0 && row < static_cast<int>(curves_.size()) ? &curves_[static_cast<std::size_t>(row)] : nullptr;
}

// The fixed columns return early, each filling only its own fields; what remains after them is a
// shift column. Fields left at their defaults mean "not applicable", and spokenCell() relies on
// empty texts to choose what to say.
SheetCell PlannerSheet::cell(int row, int column) const
{
    assert(row >= 0 && row < rowCount() && column >= 0 && column < columnCount());
    SheetCell cell;
    const planner::WhatIf& table = *whatIf_;
    const planner::WhatIf::Row& flightRow = table.rows[static_cast<std::size_t>(row)];
    if (column == LockColumn) {
        cell.checkable = true;
        cell.checked = locked(row);
        cell.said = "закрепить рейс " + rowLabel(row);
        return cell;
    }
    const planner::DayCurve* day = curve(row);
    if (column == StableColumn) {
        if (!day) { // the stable range is the whole day's, which arrives with the day curves
            cell.text = "…";
            cell.tooltip = "устойчивость за сутки ещё считается";
            return cell;
        }
        // "↔" marks a stable range reaching past the table.
        const bool wider = day->stableLow < -PlannerRange || day->stableHigh > PlannerRange;
        cell.text = std::to_string(day->stableLow) + ".." + std::to_string(day->stableHigh) + (wider ? " ↔" : "");
        cell.tooltip = "устойчив от " + std::to_string(day->stableLow) + " до " + std::to_string(day->stableHigh) + " мин" +
                       (wider ? ", шире таблицы (±" + std::to_string(PlannerRange) + " мин)" : "");
        cell.said = cell.tooltip;
        return cell;
    }
    if (column == CurveColumn) {
        // Until the curve arrives the cell stays wholly empty, with no waiting mark.
        if (!day)
            return cell;
        cell.curve = true;
        std::optional<std::int64_t> least;
        int at = 0;
        // The strict comparison keeps the earliest shift among equal totals: the same least wait
        // at -10 and +20 is reported at -10.
        for (int i = 0; i < static_cast<int>(day->totals.size()); ++i)
            if (const auto& total = day->totals[static_cast<std::size_t>(i)]; total && (!least || *total < *least)) {
                least = total;
                at = i - DayShifts;
            }
        cell.tooltip = least ? "за сутки: наименьшее ожидание " + std::to_string(*least) + " мин при сдвиге " +
                                   std::to_string(at) + " мин; устойчив " + std::to_string(day->stableLow) + ".." +
                                   std::to_string(day->stableHigh)
                             : std::string("за сутки: нет пар без невозможных смен");
        cell.said = cell.tooltip;
        return cell;
    }
    const std::size_t i = static_cast<std::size_t>(column - FirstShiftColumn);
    const auto& total = flightRow.totals[i];
    // A difference needs both totals: 210 now and 180 after the shift give -30, Better. If only
    // the shifted total exists, it is shown as a plain number with Difference::None; if the shift
    // leaves no total, the text stays empty.
    if (total && table.total) {
        cell.amount = *total - *table.total;
        cell.difference = cell.amount < 0 ? Difference::Better : cell.amount > 0 ? Difference::Worse : Difference::Same;
        cell.text = signedNumber(cell.amount);
        // A screen reader hears the tooltip's sentence, not the difference alone.
        cell.tooltip = rowLabel(row) + ", сдвиг " + planner::shiftText(table.shifts[i]) + ": ожидание " +
                       std::to_string(*total) + " мин (" + cell.text + ")";
        cell.said = cell.tooltip;
    } else if (total) {
        cell.text = std::to_string(*total);
    }
    // Matched by flight and shift together, since the same shift stands in every row.
    cell.best = table.best && table.best->flight == flightRow.flight && table.best->shift == table.shifts[i];
    if (cell.best)
        cell.description = "лучший одиночный сдвиг";
    return cell;
}

std::string PlannerSheet::spokenCell(int row, int column) const
{
    const SheetCell shown = cell(row, column);
    std::string spoken = !shown.said.empty()    ? shown.said
                         : !shown.tooltip.empty() ? shown.tooltip
                         : shown.text.empty()     ? header(column)
                                                  : header(column) + ": " + shown.text;
    const std::string label = rowLabel(row);
    // Lock cells and shift cells with a difference already name the flight in their sentence, so
    // the label is put in front only of the others.
    return spoken.find(label) == std::string::npos ? label + ", " + spoken : spoken;
}

int PlannerSheet::shiftColumn(std::int32_t shift) const
{
    if (!whatIf_)
        return -1;
    // Searched for by value, so a shift that is not one of the table's steps, such as 7, gives -1.
    const auto found = std::find(whatIf_->shifts.begin(), whatIf_->shifts.end(), shift);
    return found == whatIf_->shifts.end() ? -1 : FirstShiftColumn + static_cast<int>(found - whatIf_->shifts.begin());
}

std::optional<std::pair<int, int>> PlannerSheet::bestCell() const
{
    if (!whatIf_ || !whatIf_->best)
        return std::nullopt;
    // The best move names a flight, not a row, so its row has to be found.
    for (int r = 0; r < rowCount(); ++r)
        if (flight(r) == whatIf_->best->flight)
            return std::pair{r, shiftColumn(whatIf_->best->shift)};
    return std::nullopt;
}

bool PlannerSheet::locked(int row) const
{
    // The row is turned into direction and column first; locks stored by row would land on other
    // flights once the table's order changed.
    const planner::Flight& of = flight(row);
    return locks_.locked(of.direction, of.column);
}

void PlannerSheet::setLocked(int row, bool locked)
{
    const planner::Flight& of = flight(row);
    locks_.setLocked(of.direction, of.column, locked);
}

namespace {

// The change that writes `departures` into the window's timetable in departure order.
PlannerChange changeTo(const planner::Departures& departures, const pairing::TypedTimetable& typed,
                       const std::string& decimalSeparator, const char* step)
{
    // `places` gives each flight's old column its new one. Entries from the count on keep the
    // value unchanged() gave them, so columns without a flight do not move.
    const planner::Places places = planner::placesInDepartureOrder(departures);
    ColumnPlaces moved = ColumnPlaces::unchanged();
    for (int c = 0; c < departures.count; ++c) {
        moved.ma[static_cast<std::size_t>(c)] = places.ma[static_cast<std::size_t>(c)];
        moved.am[static_cast<std::size_t>(c)] = places.am[static_cast<std::size_t>(c)];
    }
    return {planner::writtenInDepartureOrder(departures, typed, decimalSeparator), step, moved};
}

} // namespace

std::optional<PlannerChange> PlannerSheet::move(int row, int column, const pairing::TypedTimetable& typed,
                                                const std::string& decimalSeparator)
{
    // Row and column are checked here and not asserted, so a window may pass whatever cell is
    // current, including -1 or a lock cell.
    if (!whatIf_ || row < 0 || row >= rowCount() || column < FirstShiftColumn || column >= columnCount())
        return std::nullopt;
    const std::int32_t shift = whatIf_->shifts[static_cast<std::size_t>(column - FirstShiftColumn)];
    if (shift == 0)
        return std::nullopt;
    PlannerChange change = changeTo(planner::moved(*departures_, flight(row), shift), typed, decimalSeparator, MoveStep);
    planner::Flight moved = flight(row);
    // The next show() looks the flight up in the reordered timetable, so the remembered column
    // must be the new one: if moving the flight in column 2 makes it the first departure, column 0
    // is kept.
    moved.column = (moved.direction == pairing::Direction::MexicoAcapulco ? change.places.ma : change.places.am)
        [static_cast<std::size_t>(moved.column)];
    keepCurrent_ = std::pair{moved, column};
    return change;
}

std::optional<PlannerChange> PlannerSheet::applyImprovement(int currentRow, int currentColumn,
                                                            const pairing::TypedTimetable& typed,
                                                            const std::string& decimalSeparator)
{
    if (!canApply())
        return std::nullopt;
    PlannerChange change = changeTo(improvement_->timetable, typed, decimalSeparator, ImproveStep);
    // Unlike in move(), the current cell need not be the one acted on and may be absent; the
    // improvement is then applied with nothing to keep. The current flight may also change column
    // without being moved itself, because others pass it.
    if (whatIf_ && currentRow >= 0 && currentRow < rowCount()) {
        planner::Flight moved = flight(currentRow);
        moved.column = (moved.direction == pairing::Direction::MexicoAcapulco ? change.places.ma : change.places.am)
            [static_cast<std::size_t>(moved.column)];
        keepCurrent_ = std::pair{moved, currentColumn};
    }
    return change;
}

std::optional<std::pair<int, int>> PlannerSheet::takeKeptCurrent()
{
    // Emptied as it is read, so a second call before the next show() does not pull the current
    // cell back.
    return std::exchange(keptCurrent_, std::nullopt);
}

std::vector<bool> PlannerSheet::improveLocks() const
{
    // The list's length comes from the flight count, so departures must be there. With n flights
    // each way it has 2n entries, and the Acapulco flight in column c is at n + c.
    assert(departures_);
    std::vector<bool> locked;
    for (const auto direction : {pairing::Direction::MexicoAcapulco, pairing::Direction::AcapulcoMexico})
        for (int column = 0; column < departures_->count; ++column)
            locked.push_back(locks_.locked(direction, column));
    return locked;
}

void PlannerSheet::showImprovement(planner::Improvement found, bool cancelled, const pairing::TypedTimetable& typed,
                                   const std::string& decimalSeparator)
{
    improvement_ = std::move(found);
    // A total is absent when there is no pairing without impossible pairs; a dash stands for it.
    const auto text = [](const std::optional<std::int64_t>& total) {
        return total ? std::to_string(*total) : std::string("—");
    };
    // A proof outweighs a cancel: a search stopped after its result was proven is still reported
    // as proven.
    const char* verdict = cancelled && !improvement_->proven ? "поиск прерван, лучшее из найденного"
                          : improvement_->proven              ? "лучшее доказано"
                                                              : "лучшее из найденного, не доказано";
    improveSummary_ = "До: " + text(improvement_->before) + " мин, после: " + text(improvement_->after) + " мин — " + verdict;
    // What Start shows for the new timetable: the first-row shortcut can show more.
    if (!improvement_->moves.empty()) {
        const pairing::TypedTimetable written =
            planner::writtenInDepartureOrder(improvement_->timetable, typed, decimalSeparator);
        // Start's own computation runs on a local state, so nothing the window shows is touched.
        // It is skipped when no flight moves, and if the run gives no summary the line simply ends
        // without Start's total.
        pairing::RunState state;
        const auto outcome =
            pairing::computeRun(state, improvement_->timetable.count, written.ma, written.am, decimalSeparator);
        if (std::holds_alternative<pairing::RunSummary>(outcome)) {
            improveSummary_ += ". Start покажет: " + pairing::totalLine(state.BestTotal);
            // Compared only when the search has a total of its own to set against Start's.
            if (improvement_->after && state.BestTotal != *improvement_->after)
                improveSummary_ += " — больше найденного: Start берёт диагональ по правилу первой строки";
        }
    }
    if (hasRules(typed))
        improveSummary_ += " (правила не учитываются)";
    improveMoves_.clear();
    // The label comes from the timetable on view, so it names the flight by its departure before
    // the move. The shift is new minus old: from 420 to 390 it is -30.
    for (const planner::Improvement::Move& move : improvement_->moves)
        improveMoves_.push_back(planner::flightLabel(*departures_, move.flight) + " → " + planner::clockWithDay(move.to) +
                                " (" + planner::shiftText(move.to - move.from) + ")");
}

// With the answer gone canApply() is false, so applyImprovement() returns nothing until a new
// answer is shown.
void PlannerSheet::dropImprovement()
{
    improvement_.reset();
    improveSummary_.clear();
    improveMoves_.clear();
}

std::string PlannerSheet::copyText() const
{
    // The flight labels have no column number of their own, so their heading is written before the
    // loop over the columns.
    std::string text = "Рейс";
    for (int c = 0; c < columnCount(); ++c)
        text += "\t" + header(c);
    text += "\n";
    for (int r = 0; r < rowCount(); ++r) {
        text += rowLabel(r);
        for (int c = 0; c < columnCount(); ++c) {
            const SheetCell shown = cell(r, c);
            // Two columns have no text to copy: a lock becomes yes or no, and a curve gives its
            // spoken sentence, which is empty until the curves arrive. The tab is written in
            // either case, so the columns stay aligned.
            text += "\t" + (c == LockColumn ? std::string(shown.checked ? "да" : "нет") : c == CurveColumn ? shown.said : shown.text);
        }
        text += "\n";
    }
    return text;
}

} // namespace windowlogic
