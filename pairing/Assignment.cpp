// Minimum-cost perfect assignment by the Hungarian method in its shortest augmenting path form:
// Kuhn (1955) and Munkres (1957), as Jonker and Volgenant (1987, "A shortest augmenting path
// algorithm for dense and sparse linear assignment problems") organise it. A column reduction
// gives feasible dual potentials, and each column takes its cheapest row while that row is
// free. Every row left over is then joined by a Dijkstra search over reduced costs among the
// columns not yet scanned, ending at the first free column reached; the potentials are updated
// once per search, from the distances, so they stay feasible and tight on the matching and at
// the end certify the optimum. All arithmetic is on 64-bit integers, so the total is exact and
// equal totals compare equal. O(n^3).

#include "Assignment.h"

#include <cassert>
#include <limits>
#include <utility>

namespace pairing {

AssignmentSolution solveAssignment(const WaitTable& costs, int count)
{
    assert(count >= 1 && count <= MaxFlights);
    constexpr std::int64_t unreached = std::numeric_limits<std::int64_t>::max();
    constexpr int free = -1;

    AssignmentSolution solution;
    auto& rowPotential = solution.rowPotential;
    auto& columnPotential = solution.columnPotential;
    auto& columnOfRow = solution.columnOfRow;
    std::array<int, MaxFlights> rowOfColumn;
    columnOfRow.fill(free);
    rowOfColumn.fill(free);

    // Column reduction: with rows at zero and costs not negative these potentials are feasible,
    // and a column's cheapest row has reduced cost zero there.
    for (int column = 0; column < count; ++column) {
        int cheapest = 0;
        for (int row = 1; row < count; ++row)
            if (costs[row][column] < costs[cheapest][column])
                cheapest = row;
        columnPotential[column] = costs[cheapest][column];
        if (columnOfRow[cheapest] == free) {
            columnOfRow[cheapest] = column;
            rowOfColumn[column] = cheapest;
        }
    }

    for (int start = 0; start < count; ++start) {
        if (columnOfRow[start] != free)
            continue;
        std::array<std::int64_t, MaxFlights> distance;
        distance.fill(unreached);
        std::array<int, MaxFlights> reachedFrom{}; // the row each column was last improved from
        std::array<int, MaxFlights> unscanned;
        std::array<int, MaxFlights> scanned;
        int unscannedCount = count;
        int scannedCount = 0;
        for (int column = 0; column < count; ++column)
            unscanned[column] = column;

        std::int64_t reached = 0; // distance of the column scanned last
        int row = start;
        int sink = free;
        while (sink == free) {
            int nearest = -1;
            std::int64_t lowest = unreached;
            for (int k = 0; k < unscannedCount; ++k) {
                const int column = unscanned[k];
                const std::int64_t through = reached + costs[row][column] - rowPotential[row] - columnPotential[column];
                if (through < distance[column]) {
                    distance[column] = through;
                    reachedFrom[column] = row;
                }
                // On equal distances a free column ends the search sooner.
                if (distance[column] < lowest || (distance[column] == lowest && rowOfColumn[column] == free)) {
                    lowest = distance[column];
                    nearest = k;
                }
            }
            const int column = unscanned[nearest];
            unscanned[nearest] = unscanned[--unscannedCount];
            scanned[scannedCount++] = column;
            reached = lowest;
            if (rowOfColumn[column] == free)
                sink = column;
            else
                row = rowOfColumn[column];
        }

        // Shift the potentials of the scanned rows and columns by how much nearer than the sink
        // they were reached: reduced costs stay non-negative and the path becomes tight.
        rowPotential[start] += reached;
        for (int k = 0; k < scannedCount; ++k) {
            const int column = scanned[k];
            const std::int64_t shift = reached - distance[column];
            columnPotential[column] -= shift;
            if (column != sink)
                rowPotential[rowOfColumn[column]] += shift;
        }

        // Flip the alternating path back from the sink to the starting row.
        for (int column = sink;;) {
            const int pathRow = reachedFrom[column];
            rowOfColumn[column] = pathRow;
            std::swap(columnOfRow[pathRow], column);
            if (pathRow == start)
                break;
        }
    }

    for (int row = 0; row < count; ++row)
        solution.total += costs[row][columnOfRow[row]];
    return solution;
}

} // namespace pairing
