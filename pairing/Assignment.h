#pragma once

#include "Timetable.h"

#include <array>
#include <cstdint>

namespace pairing {

// An optimal assignment with the dual potentials that prove it optimal: for every row i and
// column j, costs[i][j] - rowPotential[i] - columnPotential[j] >= 0 (the reduced cost), with
// equality on every pair of columnOfRow. By complementary slackness a pairing has the smallest
// total exactly when all of its cells have reduced cost zero.
struct AssignmentSolution {
    std::int64_t total = 0;
    std::array<std::int64_t, MaxFlights> rowPotential{};
    std::array<std::int64_t, MaxFlights> columnPotential{};
    Pairing columnOfRow{};
};

// A minimum-total one-to-one assignment of rows 0..count-1 to columns 0..count-1 of `costs`.
// Precondition: 1 <= count <= MaxFlights. O(count^3) time, no allocation. Which of several
// optimal assignments is returned is unspecified; the total and the potentials' property hold.
AssignmentSolution solveAssignment(const WaitTable& costs, int count);

} // namespace pairing
