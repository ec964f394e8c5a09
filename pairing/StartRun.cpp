/*
 * Carries a Start run from typed text to displayed results. The count is parsed first, then both
 * timetable rows are read into minutes, the waits in each city are built and combined, and a
 * pairing is chosen by the diagonal shortcut or by the search. Refusals come back as values of
 * RunOutcome, and nothing is drawn for them. RunState receives the numbers that the display
 * functions read afterwards.
 */
#include "StartRun.h"

#include "Assignment.h"
#include "Hours.h"
#include "PairingSearch.h"
#include "ResultDisplay.h"
#include "WaitMatrices.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>

namespace pairing {
namespace {

// Reads columns 0..n-1 of both timetables into `timetable`; the first blank or non-numeric
// cell spoils it.
std::optional<InvalidTimetable> readTimetable(const TimetableRowView& ma, const TimetableRowView& am,
                                              std::int32_t flightCount, std::string_view separator, Timetable& timetable)
{
    timetable.FlightCount = flightCount;
    // hoursToMinutes returns nothing for both kinds of bad text, so the reason is found by a
    // second parse. "200000" is a number but makes 12,000,000 minutes, hence BeyondLimit; "abc" is
    // NotANumber.
    const auto unreadable = [&](Direction timetable, int col, std::string_view text) {
        return InvalidTimetable{timetable, col,
                                isHoursText(text, separator) ? InvalidTimetable::BeyondLimit
                                                             : InvalidTimetable::NotANumber};
    };
    // The order of the tests decides which cell is named. Within a column both blanks are looked
    // for before either number is parsed, so "abc" above a blank in the other timetable reports
    // the blank; a fault in an earlier column still wins.
    for (int i = 0; i < flightCount; ++i) {
        if (ma[i] == BlankCell)
            return InvalidTimetable{Direction::MexicoAcapulco, i, InvalidTimetable::Blank};
        if (am[i] == BlankCell)
            return InvalidTimetable{Direction::AcapulcoMexico, i, InvalidTimetable::Blank};
        const auto departureMA = hoursToMinutes(ma[i], separator);
        if (!departureMA)
            return unreadable(Direction::MexicoAcapulco, i, ma[i]);
        const auto departureAM = hoursToMinutes(am[i], separator);
        if (!departureAM)
            return unreadable(Direction::AcapulcoMexico, i, am[i]);
        timetable.DeparturesMA[i] = *departureMA;
        timetable.DeparturesAM[i] = *departureAM;
    }
    return std::nullopt;
}

} // namespace

std::string InvalidCount::message() const
{
    return outOfRange ? "The flight count must lie between " + minFlightsText() + " and " + maxFlightsText()
                      : "'" + text + "' is not a valid integer value";
}

// Accepts spaces, an optional sign, one to nine digits, and spaces: " -12 " gives -12, while "1
// 2", "+" and "- 5" give nothing.
std::optional<std::int32_t> StrToInt(const std::string& text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    const std::size_t end = text.find_last_not_of(' ') + 1;
    // Nine digits reach at most 999,999,999, so neither the accumulation below nor the negation
    // can overflow 32 bits. Leading zeros count toward the nine.
    if (i == end || end - i > 9)
        return std::nullopt;
    std::int32_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

RunOutcome computeRun(RunState& state, int flightCount, const TimetableRow& ma, const TimetableRow& am,
                      std::string_view decimalSeparator, bool wantSmallestTotal)
{
    return computeRunOnViews(state, flightCount, viewOf(ma), viewOf(am), decimalSeparator, wantSmallestTotal);
}

RunOutcome computeRunOnViews(RunState& state, int flightCount, const TimetableRowView& ma, const TimetableRowView& am,
                             std::string_view decimalSeparator, bool wantSmallestTotal)
{
    assert(flightCount >= MinFlights && flightCount <= MaxFlights);
    // Set before the timetable is read, so a refused run leaves the new count and the initial
    // total in the state, while WaitMatrix and BestPairing still hold what they held before.
    state.FlightCount = flightCount;
    state.BestTotal = InitialBestTotal;

    // The summary is built where it is returned: its matrices are not copied on the way out.
    RunOutcome outcome(std::in_place_type<RunSummary>);
    RunSummary& summary = std::get<RunSummary>(outcome);
    const Timetable& timetable = summary.timetable;
    if (const std::optional<InvalidTimetable> invalid = readTimetable(ma, am, flightCount, decimalSeparator, summary.timetable)) {
        // This assignment destroys the RunSummary inside outcome, and with it what summary and
        // timetable refer to. Return at once; the refusal itself is held separately in invalid, so
        // copying from it is fine.
        outcome = *invalid;
        return outcome;
    }
    LayoverMatrices& layovers = summary.layovers;
    if (!buildLayoverMatrices(timetable, layovers)) {
        outcome = InvalidTimetable{Direction::AcapulcoMexico, 0, InvalidTimetable::NoFirstRotation};
        return outcome;
    }
    combineWaits(layovers, flightCount, state.WaitMatrix);

    // The row-0 test: when waiting in Mexico City beats waiting in Acapulco for the second
    // column, the diagonal is taken at once, even where a search would find a smaller total.
    summary.diagonal = layovers.WaitInMexico[0][1] > layovers.WaitInAcapulco[0][1];
    // The comparison is strict: waits of 500 in Mexico City and 400 in Acapulco take the diagonal,
    // equal waits go to the search.
    if (summary.diagonal) {
        std::uint32_t total = 0;
        for (int i = 0; i < flightCount; ++i) {
            state.BestPairing[i] = i;
            total += static_cast<std::uint32_t>(state.WaitMatrix[i][i]);
        }
        state.BestTotal = total;
        // The diagonal's total need not be the smallest, and finding the smallest costs a full
        // assignment solve, so it is done only on request. On the search path the two totals are
        // the same and it comes for free.
        if (wantSmallestTotal)
            summary.smallestTotal = static_cast<std::uint32_t>(solveAssignment(state.WaitMatrix, flightCount).total);
    } else {
        const SearchResult best = search(flightCount, state.WaitMatrix);
        state.BestTotal = best.BestTotal;
        // Only the first flightCount entries are replaced; readers of BestPairing must stop at
        // FlightCount.
        std::copy_n(best.BestPairing.begin(), flightCount, state.BestPairing.begin());
        summary.smallestTotal = best.BestTotal;
    }
    return outcome;
}

RunOutcome BtnStartClick(RunState& state, RunControls& controls)
{
    const std::string countText = controls.EditKol.text();
    const std::optional<std::int32_t> count = StrToInt(countText);
    // The second field tells the two refusals apart: "abc" has no value and is reported as not an
    // integer, "1" has one and is reported as out of range. Returning before clear leaves the
    // previous results on display.
    if (!count || *count < MinFlights || *count > MaxFlights)
        return InvalidCount{countText, count.has_value()};
    const int flightCount = *count;
    clear(controls.GridTW, controls.GridRez);

    TimetableRow ma;
    TimetableRow am;
    // Row 1 holds the departures. The cells are copied into local rows, which stay alive for the
    // whole computation that views them.
    for (int i = 0; i < flightCount; ++i) {
        ma[i] = controls.GridMA.cell(i, 1);
        am[i] = controls.GridAM.cell(i, 1);
    }
    const RunOutcome outcome = computeRun(state, flightCount, ma, am, controls.decimalSeparator);
    // Null for a refusal. The state's matrix and pairing are then not those of this timetable, so
    // the grids stay blank.
    const auto* summary = std::get_if<RunSummary>(&outcome);
    if (!summary)
        return outcome;
    writeWaitMatrix(controls.GridTW, flightCount, state.WaitMatrix, summary->layovers.FirstColumn);
    writePairs(controls.GridRez, controls.LabeledEdit, flightCount, state.WaitMatrix, summary->layovers,
               state.BestPairing, state.BestTotal);
    return outcome;
}

} // namespace pairing
