#pragma once

// The matrix the planner solves, shared by its parts: the Start run's waiting-time matrix of the
// timetable with each direction in departure order, and where each column as typed went.

#include "Flights.h"

#include "pairing/Timetable.h"
#include "pairing/WaitMatrices.h"

#include <array>
#include <cstdint>
#include <optional>

namespace planner {

// A cell no crew can fly, priced so that a pairing uses one only when every pairing must: n
// such cells outweigh any total of admissible waits, and the sum still fits 32 bits.
inline constexpr std::int32_t Forbidden = 100'000'000;

// The timetable in departure order (a stable sort) and where each column as typed went.
struct Ordered {
    pairing::Timetable timetable;
    std::array<int, pairing::MaxFlights> placeMA{}; // column as typed -> place in departure order
    std::array<int, pairing::MaxFlights> placeAM{};
    std::array<int, pairing::MaxFlights> columnMA{}; // place -> column as typed
    std::array<int, pairing::MaxFlights> columnAM{};
};
Ordered ordered(const Departures& departures);

// The Start run's matrices of the timetable in departure order, and its first column.
struct Matrix {
    Ordered order;
    pairing::LayoverMatrices layovers;
    pairing::WaitTable wait{};
    std::int32_t firstColumn = 0;
};
// Nothing when the Start run refuses the timetable. `minLayover` replaces 240 in every rule.
// Preconditions: 2 <= count <= 15, 1 <= minLayover <= MaxLayover. O(n^2).
std::optional<Matrix> matrixOf(const Departures& departures, std::int32_t minLayover = pairing::MinLayover);

// The matrix the planner solves: the Start run's, with every 0 cell priced as Forbidden.
pairing::WaitTable plannerCosts(const Matrix& matrix, int n);

// The Mexico City flight (column as typed) that matrix column `c` stands for, and back.
int mexicoColumn(const Matrix& matrix, int c, int n);
int matrixColumn(const Matrix& matrix, int mexicoFlight, int n);

} // namespace planner
