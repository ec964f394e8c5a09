// Minimum-cost perfect assignment by the Hungarian method in its shortest augmenting path form:
// Kuhn (1955) and Munkres (1957), in the O(n^3) row-by-row formulation with dual potentials of
// Jonker and Volgenant (1987, "A shortest augmenting path algorithm for dense and sparse linear
// assignment problems", the augmentation phase without their initialisation heuristics).
// Rows are added one at a time; each is joined by a Dijkstra-like search over reduced costs
// that keeps the potentials feasible, so at the end they certify the optimum. All arithmetic is
// on 64-bit integers, so the total is exact and equal totals compare equal.

#include "Assignment.h"

#include <cassert>
#include <limits>

namespace pairing {

AssignmentSolution solveAssignment(const WaitTable& costs, int count)
{
    assert(count >= 1 && count <= MaxFlights);
    constexpr std::int64_t unreached = std::numeric_limits<std::int64_t>::max();
    constexpr int size = MaxFlights + 1; // rows and columns from 1; column 0 is the search's start

    std::array<std::int64_t, size> rowPotential{};
    std::array<std::int64_t, size> columnPotential{};
    std::array<int, size> rowOfColumn{};    // 0 while the column is free
    std::array<int, size> previousColumn{}; // the alternating path back to column 0

    for (int row = 1; row <= count; ++row) {
        rowOfColumn[0] = row;
        int column = 0;
        std::array<std::int64_t, size> slack;
        slack.fill(unreached);
        std::array<bool, size> visited{};
        do {
            visited[column] = true;
            const int pathRow = rowOfColumn[column];
            std::int64_t delta = unreached;
            int nextColumn = 0;
            for (int j = 1; j <= count; ++j) {
                if (visited[j])
                    continue;
                const std::int64_t reduced = costs[pathRow - 1][j - 1] - rowPotential[pathRow] - columnPotential[j];
                if (reduced < slack[j]) {
                    slack[j] = reduced;
                    previousColumn[j] = column;
                }
                if (slack[j] < delta) {
                    delta = slack[j];
                    nextColumn = j;
                }
            }
            for (int j = 0; j <= count; ++j) {
                if (visited[j]) {
                    rowPotential[rowOfColumn[j]] += delta;
                    columnPotential[j] -= delta;
                } else {
                    slack[j] -= delta;
                }
            }
            column = nextColumn;
        } while (rowOfColumn[column] != 0);

        // Flip the alternating path that ends at the free column just reached.
        do {
            const int previous = previousColumn[column];
            rowOfColumn[column] = rowOfColumn[previous];
            column = previous;
        } while (column != 0);
    }

    AssignmentSolution solution;
    solution.total = -columnPotential[0];
    for (int j = 1; j <= count; ++j) {
        solution.rowPotential[j - 1] = rowPotential[j];
        solution.columnPotential[j - 1] = columnPotential[j];
        solution.columnOfRow[rowOfColumn[j] - 1] = j - 1;
    }
    return solution;
}

} // namespace pairing
