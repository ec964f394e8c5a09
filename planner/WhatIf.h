#pragma once

// What if one departure moved: the planner's total of every such timetable, for a what-if table
// and for each flight's whole day.

#include "Flights.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace planner {

// The planner's total of the timetable with one departure moved, for every flight (ma1..man,
// then am1..amn) and every one of `shifts` (in increasing order): what a what-if table and the
// whole-day curves (shifts -720..720 by 1) show. Each value equals a fresh solve's. While a move
// keeps the departure order and the Start run's alignment, only the moved flight's row or
// column changes, and a kept optimum is mended in O(n^2); elsewhere the timetable is solved
// afresh, once per new arrangement. O(flights · shifts · n^2) then, O(n^3) per arrangement.
std::vector<std::vector<std::optional<std::int64_t>>> movedTotals(const Departures& departures,
                                                                  const std::vector<std::int32_t>& shifts);

// A flight's whole day: the planner's total with its departure moved by every minute from -720
// to 720, and its stable range within those bounds.
struct DayCurve {
    Flight flight;
    std::vector<std::optional<std::int64_t>> totals; // 1,441 values, shift -720 first
    std::int32_t stableLow = 0;
    std::int32_t stableHigh = 0;
};
// Every flight's day curve, ma1..man then am1..amn. About 30 ms for fifteen flights.
std::vector<DayCurve> wholeDay(const Departures& departures);

// What if one departure moved: for every flight (ma1..man, then am1..amn) and every shift k·step
// with |k·step| <= range, the planner's total of the timetable with that one departure moved.
struct WhatIf {
    int range = 0;
    int step = 0;
    std::optional<std::int64_t> total; // now
    std::vector<std::int32_t> shifts;  // -range..range in steps, increasing
    struct Row {
        Flight flight;
        std::int32_t departure = 0;
        std::vector<std::optional<std::int64_t>> totals; // one per shift
        // The widest [lo, hi] around 0, in whole minutes within +-range, over which the pairing
        // of now keeps a total equal to the planner's total of the moved timetable.
        std::int32_t stableLow = 0;
        std::int32_t stableHigh = 0;
    };
    std::vector<Row> rows;
    // The shift with the smallest total, when strictly smaller than now. Ties: the smallest
    // |shift|, then the earlier shift, then Mexico City flights first, then the lower column.
    struct Move {
        Flight flight;
        std::int32_t shift = 0;
        std::int64_t total = 0;
    };
    std::optional<Move> best;
};
// Preconditions: 1 <= range <= 720, 1 <= step <= range. O(n · (range/step + range) · n^3).
WhatIf whatIf(const Departures& departures, int range, int step);

} // namespace planner
