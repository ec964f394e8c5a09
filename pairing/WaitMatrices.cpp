#include "WaitMatrices.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace pairing {
namespace {

// Departures at positions first..first+n-1 of the day-after-day list. Positions stay small (a
// few hundred thousand at most for times within the accepted range), and so do the minutes:
// within 32 bits, so the matrices' cells below are worked out four at a time.
// One division per row rather than one per cell: the walk steps flight by flight.
using Departures = std::array<std::int32_t, MaxFlights>;
Departures departuresFrom(const Timetable& timetable, std::int64_t first)
{
    const int n = timetable.FlightCount;
    assert(first >= 0 && first <= INT32_MAX);
    const auto position = static_cast<std::int32_t>(first); // a 32-bit division is the cheaper
    Departures departures{};
    int flight = position % n;
    std::int32_t dayStart = MinutesPerDay * (position / n);
    for (int column = 0; column < n; ++column) {
        departures[column] = timetable.DeparturesMA[flight] + dayStart;
        if (++flight == n) {
            flight = 0;
            dayStart += MinutesPerDay;
        }
    }
    return departures;
}

// The earliest position whose wait after `ready` is admissible (minLayover..MaxLayover), or -1.
// Each flight's waits grow by a day from one day to the next, so its only candidate is the first
// day on which the wait reaches minLayover; beyond it the wait only grows past MaxLayover. This
// is what scanning the list day by day finds, without the scan.
std::int64_t firstAdmissiblePosition(const Timetable& timetable, std::int64_t ready, std::int32_t minLayover)
{
    const int n = timetable.FlightCount;
    constexpr std::int64_t none = INT64_MAX;
    std::int64_t earliest = none;
    for (int flight = 0; flight < n; ++flight) {
        const std::int64_t wait = timetable.DeparturesMA[flight] - ready;
        // Nearly always the same day or the next, counted without a branch: which it is depends
        // on the timetable, so a branch would be mispredicted half the time. The division is
        // kept for times days apart.
        std::int64_t day = std::int64_t{wait < minLayover} + std::int64_t{wait + MinutesPerDay < minLayover};
        if (wait + 2 * MinutesPerDay < minLayover) [[unlikely]]
            day = (minLayover - wait + MinutesPerDay - 1) / MinutesPerDay;
        const std::int64_t position = wait + MinutesPerDay * day <= MaxLayover ? day * n + flight : none;
        earliest = std::min(earliest, position);
    }
    return earliest == none ? -1 : earliest;
}

// The earliest admissible position below `limit` (a later row's search, bounded by FirstColumn),
// or -1. Below one day's flights a position is a flight of the first day, whose wait needs no
// day counted, so those are tried in order; a farther limit takes the search above.
std::int64_t firstAdmissibleBefore(const Timetable& timetable, std::int64_t ready, std::int32_t minLayover,
                                   std::int64_t limit)
{
    if (limit > timetable.FlightCount) {
        const std::int64_t position = firstAdmissiblePosition(timetable, ready, minLayover);
        return position < limit ? position : -1;
    }
    for (int flight = 0; flight < limit; ++flight) {
        const std::int64_t wait = timetable.DeparturesMA[flight] - ready;
        if (wait >= minLayover && wait <= MaxLayover)
            return flight;
    }
    return -1;
}

// A row's waits after `ready` (in Mexico City) or before `leave` (in Acapulco), 0 where shorter
// than minLayover. One select per cell and no branch, so the compiler works on four cells at once.
void waitsAfter(std::int32_t ready, const Departures& departures, int n, std::int32_t minLayover,
                std::array<std::int32_t, MaxFlights>& row)
{
    for (int column = 0; column < n; ++column) {
        const std::int32_t wait = departures[column] - ready;
        row[column] = wait >= minLayover ? wait : 0;
    }
}
void waitsBefore(std::int32_t leave, const Departures& departures, int n, std::int32_t minLayover,
                 std::array<std::int32_t, MaxFlights>& row)
{
    for (int column = 0; column < n; ++column) {
        const std::int32_t wait = leave - departures[column];
        row[column] = wait >= minLayover ? wait : 0;
    }
}

} // namespace

std::optional<LayoverMatrices> buildLayoverMatrices(const Timetable& timetable, std::int32_t minLayover)
{
    std::optional<LayoverMatrices> layovers(std::in_place);
    if (!buildLayoverMatrices(timetable, *layovers, minLayover))
        layovers.reset();
    return layovers;
}

bool buildLayoverMatrices(const Timetable& timetable, LayoverMatrices& layovers, std::int32_t minLayover)
{
    const int n = timetable.FlightCount;
    assert(n >= MinFlights && n <= MaxFlights);
    assert(minLayover >= 1 && minLayover <= MaxLayover);

    Departures departures{};
    std::int64_t departuresStart = -1;
    // Each row begins at its first admissible position or at FirstColumn, whichever comes first,
    // and from there takes the next n positions whatever their waits. Row 0 fixes FirstColumn; a
    // later row that begins earlier moves it back, without redoing the rows before it.
    for (int row = 0; row < n; ++row) {
        const std::int64_t ready = std::int64_t(timetable.DeparturesAM[row]) + FlightTime;
        std::int64_t start = row == 0 ? firstAdmissiblePosition(timetable, ready, minLayover)
                                      : firstAdmissibleBefore(timetable, ready, minLayover, layovers.FirstColumn);
        if (row == 0 && start < 0)
            return false;
        if (start < 0)
            start = layovers.FirstColumn;
        layovers.FirstColumn = static_cast<std::int32_t>(start);
        // Most rows begin where the row before began.
        if (start != departuresStart) {
            departures = departuresFrom(timetable, start);
            departuresStart = start;
        }
        waitsAfter(static_cast<std::int32_t>(ready), departures, n, minLayover, layovers.WaitInMexico[row]);
    }

    // A crew that flew out on the flight of column c is free in Acapulco after FlightTime and
    // comes back on Acapulco flight i the next day. No upper bound applies here.
    if (layovers.FirstColumn != departuresStart)
        departures = departuresFrom(timetable, layovers.FirstColumn);
    for (int row = 0; row < n; ++row)
        waitsBefore(timetable.DeparturesAM[row] + MinutesPerDay - FlightTime, departures, n, minLayover,
                    layovers.WaitInAcapulco[row]);
    return true;
}

void combineWaits(const LayoverMatrices& layovers, int flightCount, WaitTable& WaitMatrix)
{
    assert(flightCount >= MinFlights && flightCount <= MaxFlights);
    for (int row = 0; row < flightCount; ++row) {
        for (int column = 0; column < flightCount; ++column) {
            const std::int32_t inMexico = layovers.WaitInMexico[row][column];
            const std::int32_t inAcapulco = layovers.WaitInAcapulco[row][column];
            // Without short-circuits, so that the compiler works on four cells at once.
            const bool takeAcapulco = ((inAcapulco < inMexico) & (inAcapulco != 0)) | (inMexico == 0);
            WaitMatrix[row][column] = takeAcapulco ? inAcapulco : inMexico;
        }
    }
}

char ColumnLetter(std::int32_t FirstColumn, int flightCount, int column)
{
    assert(flightCount >= MinFlights && flightCount <= MaxFlights && FirstColumn >= 0);
    assert(column >= 0 && column < flightCount);
    return static_cast<char>('a' + (FirstColumn + column) % flightCount);
}

} // namespace pairing
