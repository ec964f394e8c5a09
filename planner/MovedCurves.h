#pragma once

// Inside the planner: the totals of a timetable with one departure moved, flight by flight and
// shift by shift, that the what-if table and the day curves are read from.

#include "Flights.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace planner {

// Every flight of a timetable of `n` flights: ma1..man, then am1..amn.
std::vector<Flight> allFlights(int n);

// The planner's total of a moved timetable, and the total of one pairing held fixed (by column as
// typed) on it; nothing where the Start run refuses the timetable or the pairing needs a pair no
// crew can fly.
struct MovedTotal {
    std::optional<std::int64_t> best;
    std::optional<std::int64_t> kept;
};

// Both totals of every flight moved by every shift, the flights shared between the cores.
// Row f is flight f of allFlights(). Without `kept`, every kept total is nothing.
std::vector<std::vector<MovedTotal>> movedCurves(const Departures& departures, const std::vector<std::int32_t>& shifts,
                                                 const std::optional<std::array<int, pairing::MaxFlights>>& kept);

} // namespace planner
