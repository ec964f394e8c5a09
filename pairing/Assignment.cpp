// Minimum-cost perfect assignment by the Hungarian method in its shortest augmenting path form
// (Kuhn 1955, Munkres 1957; the O(n^3) potentials variant as in Jonker and Volgenant 1987):
// rows are added one at a time, and each is joined by a Dijkstra-like search over reduced costs
// that keeps the dual potentials feasible. All arithmetic is on 64-bit integers, so the total
// is exact and equal totals compare equal.

#include "Assignment.h"

#include <array>
#include <limits>

namespace pairing {

std::int64_t smallestAssignmentTotal(const WaitTable& costs, std::span<const std::int32_t> rows,
                                     std::span<const std::int32_t> columns)
{
    constexpr std::int64_t unreached = std::numeric_limits<std::int64_t>::max();
    constexpr int size = MaxFlights + 1; // index 0 is the search's virtual start column
    const int count = static_cast<int>(rows.size());

    const auto cost = [&](int row, int column) -> std::int64_t {
        return costs[rows[row - 1]][columns[column - 1]];
    };

    std::array<std::int64_t, size> rowPotential{};
    std::array<std::int64_t, size> columnPotential{};
    std::array<int, size> rowOfColumn{};   // 0 while the column is free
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
                const std::int64_t reduced = cost(pathRow, j) - rowPotential[pathRow] - columnPotential[j];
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
    return -columnPotential[0];
}

} // namespace pairing
