#pragma once

// The best timetable within reach of small moves of its departures.

#include "Flights.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace planner {

// The best timetable within reach: each flight may move by k·step with |k·step| <= window,
// unless locked. Ties: the fewest flights moved, then the least total movement.
struct Improvement {
    std::optional<std::int64_t> before;
    std::optional<std::int64_t> after;
    bool proven = false; // every timetable in reach considered, or the total meets a lower bound
    Departures timetable; // the new departures, by column as typed
    struct Move {
        Flight flight;
        std::int32_t from = 0;
        std::int32_t to = 0;
    };
    std::vector<Move> moves; // only the flights that moved, Mexico City flights first, by column
};
// Every timetable in reach is considered when they number at most ExhaustiveLimit; beyond, a
// seeded search of fixed effort (from the best single moves, improving one and two flights at
// a time, with restarts) gives the same answer on every machine. Never worse than the
// timetable as it is nor than the best single move within the window.
inline constexpr std::int64_t ExhaustiveLimit = 1'000'000;
// Told the share of the search done (0..1) every few thousand timetables; returning false stops
// the search, which then answers with the best found so far, not proven.
using Progress = std::function<bool(double done)>;
// Preconditions: 1 <= window <= 720, 1 <= step <= window; `locked` has `count` entries per
// direction, Mexico City flights first.
Improvement improve(const Departures& departures, int window, int step, const std::vector<bool>& locked,
                    const Progress& progress = {});

} // namespace planner
