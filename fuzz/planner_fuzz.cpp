// Fuzzes the planner's inputs: any timetable of 2..5 flights (minutes from the bytes, unsorted,
// within three days either way), a range and step for the what-if table, a window, step and
// locks for Improve. The what-if table must hold together (every total a fresh solve's, its
// totals at shift 0 are now, its
// best move is strictly better and is one of its cells, the stable ranges lie within the range
// around 0), and Improve must never be worse than now or the best single move within its
// window, must move only unlocked flights within the window, and its total must be that of its
// timetable.

#include "FuzzCheck.h"

#include "planner/Planner.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const int n = 2 + data[0] % 4;
    if (size < 5 + 4 * static_cast<std::size_t>(n))
        return 0;
    planner::Departures departures;
    departures.count = n;
    const std::uint8_t* minutes = data + 5;
    for (int i = 0; i < n; ++i) {
        departures.ma[i] = (minutes[4 * i] | minutes[4 * i + 1] << 8) % 8641 - 4320;
        departures.am[i] = (minutes[4 * i + 2] | minutes[4 * i + 3] << 8) % 8641 - 4320;
    }
    const int range = 1 + data[1] % 60;
    const int step = 1 + data[2] % range;
    const int window = 1 + data[3] % 30;
    const int windowStep = std::min(window, 10 + data[3] / 30 % 10);
    std::vector<bool> locked(static_cast<std::size_t>(2 * n));
    for (int f = 0; f < 2 * n; ++f)
        locked[f] = data[4] >> (f % 8) & 1;

    const planner::WhatIf table = planner::whatIf(departures, range, step);
    check(table.total == planner::plannerTotal(departures));
    bool bestSeen = !table.best;
    for (const auto& row : table.rows) {
        check(row.totals.size() == table.shifts.size());
        check(-range <= row.stableLow && row.stableLow <= 0 && 0 <= row.stableHigh && row.stableHigh <= range);
        for (std::size_t i = 0; i < table.shifts.size(); ++i) {
            // Mended from a kept optimum or solved afresh, every value is a fresh solve's.
            check(row.totals[i] == planner::plannerTotal(planner::moved(departures, row.flight, table.shifts[i])));
            if (table.shifts[i] == 0)
                check(row.totals[i] == table.total);
            if (table.best && row.flight == table.best->flight && table.shifts[i] == table.best->shift)
                bestSeen = bestSeen || row.totals[i] == table.best->total;
        }
    }
    check(bestSeen);
    if (table.best && table.total)
        check(table.best->total < *table.total);

    // Every timetable in reach is tried up to a million of them; the fuzzer keeps to a few
    // thousand there, and leaves larger reaches to the seeded search.
    double reach = 1;
    for (int f = 0; f < 2 * n; ++f)
        reach *= locked[f] ? 1 : 2 * (window / windowStep) + 1;
    if (reach > 5000 && reach <= planner::ExhaustiveLimit)
        return 0;
    const planner::Improvement found = planner::improve(departures, window, windowStep, locked);
    check(found.before == table.total);
    check(planner::plannerTotal(found.timetable) == found.after);
    if (found.before)
        check(found.after && *found.after <= *found.before);
    const planner::WhatIf single = planner::whatIf(departures, window, windowStep);
    if (single.best) {
        // A locked flight's best single move is out of reach; any other's is not.
        const int index = (single.best->flight.direction == pairing::Direction::MexicoAcapulco ? 0 : n) + single.best->flight.column;
        if (!locked[static_cast<std::size_t>(index)])
            check(found.after && *found.after <= single.best->total);
    }
    for (const auto& move : found.moves) {
        const int index = (move.flight.direction == pairing::Direction::MexicoAcapulco ? 0 : n) + move.flight.column;
        check(!locked[static_cast<std::size_t>(index)]);
        check(std::abs(move.to - move.from) <= window && (move.to - move.from) % windowStep == 0 && move.to != move.from);
    }
    return 0;
}
