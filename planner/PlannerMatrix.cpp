/*
 * Turns a typed timetable into the cost matrix that the pairing solvers minimise. Each direction
 * is sorted on its own, the waits are built from the sorted minutes, and zero cells are then
 * repriced. Rows and columns therefore stand for sorted flights, and results go back through the
 * place and column arrays.
 */
#include "PlannerMatrix.h"

#include "pairing/Hours.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <numeric>

namespace planner {

using pairing::MaxFlights;

Ordered ordered(const Departures& departures)
{
    const int n = departures.count;
    Ordered result;
    result.timetable.FlightCount = n;
    const auto sortDirection = [n](const std::array<std::int32_t, MaxFlights>& minutes, std::array<std::int32_t, MaxFlights>& out,
                                   std::array<int, MaxFlights>& place, std::array<int, MaxFlights>& column) {
        std::iota(column.begin(), column.begin() + n, 0);
        // Sorting column numbers instead of minutes keeps the way back: 600, 300, 300 gives column
        // 1, 2, 0 and place 2, 0, 1, with ties in typed order.
        std::stable_sort(column.begin(), column.begin() + n, [&](int a, int b) { return minutes[a] < minutes[b]; });
        for (int i = 0; i < n; ++i) {
            out[i] = minutes[column[i]];
            place[column[i]] = i;
        }
    };
    sortDirection(departures.ma, result.timetable.DeparturesMA, result.placeMA, result.columnMA);
    sortDirection(departures.am, result.timetable.DeparturesAM, result.placeAM, result.columnAM);
    return result;
}

namespace {

bool withinLimits(const Departures& departures)
{
    for (int i = 0; i < departures.count; ++i)
        if (std::abs(departures.ma[i]) > pairing::MaxAbsMinutes || std::abs(departures.am[i]) > pairing::MaxAbsMinutes)
            return false;
    return true;
}

} // namespace

std::optional<Matrix> matrixOf(const Departures& departures, std::int32_t minLayover)
{
    assert(departures.count >= pairing::MinFlights && departures.count <= MaxFlights);
    if (!withinLimits(departures))
        return std::nullopt;
    Matrix matrix{ordered(departures), {}, {}, 0};
    const std::optional<pairing::LayoverMatrices> layovers = pairing::buildLayoverMatrices(matrix.order.timetable, minLayover);
    if (!layovers)
        return std::nullopt;
    matrix.layovers = *layovers;
    pairing::combineWaits(*layovers, departures.count, matrix.wait);
    matrix.firstColumn = layovers->FirstColumn;
    return matrix;
}

pairing::WaitTable plannerCosts(const Matrix& matrix, int n)
{
    // A copy, because pairingTotal still reads 0 in matrix.wait as inadmissible; a solver would
    // take that 0 for the cheapest cell.
    pairing::WaitTable costs = matrix.wait;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (costs[r][c] == 0)
                costs[r][c] = Forbidden;
    return costs;
}

int mexicoColumn(const Matrix& matrix, int c, int n)
{
    return matrix.order.columnMA[(matrix.firstColumn + c) % n];
}

int matrixColumn(const Matrix& matrix, int mexicoFlight, int n)
{
    // Adding n keeps the dividend from going negative: with n = 5, firstColumn = 7 and place 1, 1
    // - 2 + 5 gives 4, and mexicoColumn finds place (7 + 4) % 5 = 1 again.
    return (matrix.order.placeMA[mexicoFlight] - matrix.firstColumn % n + n) % n;
}

} // namespace planner
