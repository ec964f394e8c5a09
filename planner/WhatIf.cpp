/*
 * Answers what happens to the planner's total when one flight departs earlier or later. The three
 * entry points hand a list of shifts to `movedCurves` and reshape its result, which is indexed by
 * flight and then by position in that list. Two of them first solve the present timetable and pass
 * its pairing along, so that each moved total comes with the total that pairing would keep.
 * Comparing the two gives a flight's stable range.
 */
#include "WhatIf.h"

#include "MovedCurves.h"
#include "PlannerTotal.h"

#include <cassert>
#include <cstdlib>
#include <tuple>

namespace planner {

namespace {

// The stable range within ±`range`: outward from shift 0 while `holds(shift)`.
template <typename Holds>
std::pair<std::int32_t, std::int32_t> stableRange(std::int32_t range, const Holds& holds)
{
    // Shift 0 is taken as holding without being asked. Each side stops at its first failure, so a
    // shift further out that holds again is not counted. The bound is tested before `holds`, which
    // keeps callers' lookups inside their curves.
    std::int32_t low = 0;
    std::int32_t high = 0;
    while (high < range && holds(high + 1))
        ++high;
    while (low > -range && holds(low - 1))
        --low;
    return {low, high};
}

} // namespace

// No pairing is passed, since just the best totals are kept here.
std::vector<std::vector<std::optional<std::int64_t>>> movedTotals(const Departures& departures,
                                                                  const std::vector<std::int32_t>& shifts)
{
    std::vector<std::vector<std::optional<std::int64_t>>> totals;
    for (const std::vector<MovedTotal>& curve : movedCurves(departures, shifts, std::nullopt)) {
        std::vector<std::optional<std::int64_t>>& row = totals.emplace_back();
        row.reserve(curve.size());
        for (const MovedTotal& moved : curve)
            row.push_back(moved.best);
    }
    return totals;
}

std::vector<DayCurve> wholeDay(const Departures& departures)
{
    std::vector<std::int32_t> shifts;
    for (int shift = -720; shift <= 720; ++shift)
        shifts.push_back(shift);
    // Solved before the curves because its pairing is their input. With no pairing now, the curves
    // are still made but the stable bounds stay 0.
    const std::optional<PlannedPairing> now = plannerPairing(departures);
    const std::vector<std::vector<MovedTotal>> moved =
        movedCurves(departures, shifts, now ? std::optional(now->mexicoOf) : std::nullopt);
    const std::vector<Flight> flights = allFlights(departures.count);
    std::vector<DayCurve> curves;
    for (std::size_t f = 0; f < flights.size(); ++f) {
        DayCurve curve{flights[f], {}, 0, 0};
        curve.totals.reserve(shifts.size());
        for (const MovedTotal& total : moved[f])
            curve.totals.push_back(total.best);
        // Outward minute by minute while the pairing of now keeps the day's total.
        if (now)
            std::tie(curve.stableLow, curve.stableHigh) = stableRange(720, [&](std::int32_t shift) {
                // Shifts start at -720, so shift -720 is entry 0, shift 0 is entry 720 and shift
                // 720 is entry 1440.
                const MovedTotal& at = moved[f][static_cast<std::size_t>(shift + 720)];
                return at.kept == at.best;
            });
        curves.push_back(std::move(curve));
    }
    return curves;
}

WhatIf whatIf(const Departures& departures, int range, int step)
{
    // A step of 0 would divide by zero below.
    assert(range >= 1 && range <= 720 && step >= 1 && step <= range);
    const int n = departures.count;
    WhatIf result;
    result.range = range;
    result.step = step;
    const std::optional<PlannedPairing> now = plannerPairing(departures);
    if (now)
        result.total = now->total;
    // Starts from a multiple of the step so that 0 is among the shifts: range 100 with step 30
    // gives -90, -60, -30, 0, 30, 60, 90, not -100, -70 and so on.
    for (int shift = -(range / step) * step; shift <= range; shift += step)
        result.shifts.push_back(shift);

    // Every minute of the range, for the stable ranges; the table takes its shifts from them.
    std::vector<std::int32_t> minutes;
    for (int shift = -range; shift <= range; ++shift)
        minutes.push_back(shift);
    // One call covers the whole range by the minute, so the table and the stable ranges read the
    // same solved values.
    const std::vector<std::vector<MovedTotal>> moved =
        movedCurves(departures, minutes, now ? std::optional(now->mexicoOf) : std::nullopt);
    const std::vector<Flight> flights = allFlights(n);
    for (std::size_t f = 0; f < flights.size(); ++f) {
        const Flight& flight = flights[f];
        // `minutes` begins at -range, so with range 60 shift -60 is entry 0 and shift 60 is entry
        // 120. Table shifts lie within the range, so they can be looked up the same way.
        const auto at = [&](std::int32_t shift) -> const MovedTotal& { return moved[f][static_cast<std::size_t>(shift + range)]; };
        WhatIf::Row row{flight, departureOf(departures, flight), {}, 0, 0};
        for (const std::int32_t shift : result.shifts)
            row.totals.push_back(at(shift).best);
        // The stable range: minute by minute outward while the pairing of now stays optimal.
        if (now)
            std::tie(row.stableLow, row.stableHigh) =
                stableRange(range, [&](std::int32_t shift) { return at(shift).kept && at(shift).kept == at(shift).best; });
        // Candidates from every row compete for the one best move. A shift without a total is
        // skipped, as is one that does not beat the present total; when there is no present total,
        // any total found qualifies.
        for (std::size_t i = 0; i < result.shifts.size(); ++i) {
            const auto& total = row.totals[i];
            if (!total || (result.total && *total >= *result.total))
                continue;
            const std::int32_t shift = result.shifts[i];
            const auto better = [&](const WhatIf::Move& best) {
                if (*total != best.total)
                    return *total < best.total;
                if (std::abs(shift) != std::abs(best.shift))
                    return std::abs(shift) < std::abs(best.shift);
                // At equal totals and equal distance the earlier departure wins, -15 before 15.
                return shift < best.shift; // flights come in order, so the first found wins later ties
            };
            // Replaced only by a strictly better move, so a full tie leaves the earlier flight's
            // move in place.
            if (!result.best || better(*result.best))
                result.best = WhatIf::Move{flight, shift, *total};
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

} // namespace planner
