#pragma once

// The planner's total of a timetable is the smallest total, under the Start run's rules, of a
// pairing that uses no waiting-time cell of 0 (a pair no crew can fly), on the timetable with
// each direction in departure order (a stable sort: equal departures keep their columns). There
// is none when every pairing needs such a cell or the Start run refuses the timetable.

#include "Flights.h"

#include <array>
#include <cstdint>
#include <optional>

namespace planner {

// The planner's total, and the pairing that gives it: the first of that total in the order of
// the Start run's walk over the matrix of the timetable in departure order. Pairs are by column
// as typed: `mexicoOf[am]` is the Mexico City flight paired with Acapulco flight `am`.
struct PlannedPairing {
    std::int64_t total = 0;
    std::array<int, pairing::MaxFlights> mexicoOf{};
};
// Precondition: 2 <= count <= 15. O(n^3) (one assignment solve and the walk).
std::optional<PlannedPairing> plannerPairing(const Departures& departures);
std::optional<std::int64_t> plannerTotal(const Departures& departures);

// The total of a given pairing (by column as typed) on `departures`, or nothing when it uses a
// pair no crew can fly or the timetable is refused. O(n^2).
std::optional<std::int64_t> pairingTotal(const Departures& departures, const std::array<int, pairing::MaxFlights>& mexicoOf);

} // namespace planner
