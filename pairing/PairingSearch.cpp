// The pairing search: the first pairing with the smallest total, in the order of the recursive
// enumeration of all n! pairings that the program has always used, found without enumerating.
//
// The enumeration, search(k, pairing): at k = 1 the pairing is a leaf. Otherwise it copies the
// pairing into L, recurses on (k-1, L), then for p = 0..k-2 swaps L[p] with L[k-1] (the swaps
// accumulate) and recurses on (k-1, L) again. Entries k..n-1 are fixed below level k, so each
// call of level k covers every arrangement of entries 0..k-1 once, and its k children differ in
// the column they fix for row k-1.
//
// Walking that order and entering, at each level, the first child that still holds a leaf of
// the smallest total Z reaches the first leaf of total Z. Which children hold one is read off a
// single optimal assignment solve: by complementary slackness, the pairings of total Z are
// exactly the perfect matchings of the equality graph, the cells whose reduced cost under the
// solve's optimal potentials is zero. So a child holds a leaf of total Z exactly when its fixed
// cell is in that graph and the free rows still have a perfect matching onto the free columns
// in it. The walk keeps such a matching of the current node; a child that fixes row k-1 to
// column c breaks at most one pair of it (the row that had c), and one augmenting path search
// over the free columns, kept as bit masks, mends it or proves that nothing can.
//
// Cost: the O(n^3) solve, then at most n(n+1)/2 children, each rejected at once by its cell's
// reduced cost or tested by one path search that looks at each free row's unreached columns
// once, O(n^2); O(n^4) at worst.

#include "PairingSearch.h"

#include "Assignment.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>

namespace pairing {
namespace {

using ColumnSet = std::uint32_t; // bit j stands for matrix column j

// A perfect matching of the walk's free rows onto its free columns within the equality graph.
class EqualityMatching {
public:
    EqualityMatching(const WaitTable& WaitMatrix, const AssignmentSolution& optimum, int n)
        : WaitMatrix_(WaitMatrix), optimum_(optimum), columnOfRow_(optimum.columnOfRow)
    {
        for (int i = 0; i < n; ++i)
            rowOfColumn_[columnOfRow_[i]] = i;
    }

    // Fixes row `row` (the last free row) to column `column` when rows 0..row-1 can still be
    // matched onto `freeColumns` less `column` within the graph, and updates the matching; else
    // leaves everything as it was and returns false.
    bool fix(int row, int column, ColumnSet freeColumns)
    {
        if (!isTight(row, column))
            return false;
        const int freedColumn = columnOfRow_[row];
        if (freedColumn != column) {
            // The row that had `column` must reach `freedColumn` by an alternating path.
            if (!augment(rowOfColumn_[column], freedColumn, freeColumns & ~(ColumnSet{1} << column)))
                return false;
            columnOfRow_[row] = column;
            rowOfColumn_[column] = row;
        }
        return true;
    }

private:
    bool isTight(int row, int column) const
    {
        return WaitMatrix_[row][column] - optimum_.rowPotential[row] == optimum_.columnPotential[column];
    }

    // Breadth-first search for an alternating path from `startRow` (whose column is being taken)
    // to `target` (the only free column) over `allowed`; on success the path is flipped.
    bool augment(int startRow, int target, ColumnSet allowed)
    {
        std::array<int, MaxFlights> queue;
        std::array<int, MaxFlights> reachedFrom; // the row each column was reached from
        int head = 0;
        int tail = 0;
        queue[tail++] = startRow;
        ColumnSet unseen = allowed;
        while (head < tail) {
            const int row = queue[head++];
            // Only the columns not reached yet are looked at, the deeper the walk the fewer, and
            // without a branch: which cells are tight is as good as random in tie-heavy matrices.
            ColumnSet tight = 0;
            for (ColumnSet candidates = unseen; candidates; candidates &= candidates - 1) {
                const int column = std::countr_zero(candidates);
                tight |= ColumnSet{isTight(row, column)} << column;
            }
            for (ColumnSet next = tight; next; next &= next - 1) {
                const int column = std::countr_zero(next);
                unseen &= ~(ColumnSet{1} << column);
                reachedFrom[column] = row;
                if (column == target) {
                    flip(startRow, column, reachedFrom);
                    return true;
                }
                queue[tail++] = rowOfColumn_[column];
            }
        }
        return false;
    }

    void flip(int startRow, int column, const std::array<int, MaxFlights>& reachedFrom)
    {
        for (;;) {
            const int row = reachedFrom[column];
            const int previous = columnOfRow_[row];
            columnOfRow_[row] = column;
            rowOfColumn_[column] = row;
            if (row == startRow)
                return;
            column = previous;
        }
    }

    const WaitTable& WaitMatrix_;
    const AssignmentSolution& optimum_;
    Pairing columnOfRow_;
    Pairing rowOfColumn_{};
};

} // namespace

SearchResult search(int flightCount, const WaitTable& WaitMatrix)
{
    assert(flightCount >= MinFlights && flightCount <= MaxFlights);
    for (int i = 0; i < flightCount; ++i)
        for (int j = 0; j < flightCount; ++j)
            assert(WaitMatrix[i][j] >= 0 && WaitMatrix[i][j] <= std::numeric_limits<std::int32_t>::max() / MaxFlights);

    const AssignmentSolution optimum = solveAssignment(WaitMatrix, flightCount);
    EqualityMatching matching(WaitMatrix, optimum, flightCount);

    Pairing node{}; // the call being entered: entries k..n-1 fixed
    for (int i = 0; i < flightCount; ++i)
        node[i] = i;
    ColumnSet freeColumns = (ColumnSet{1} << flightCount) - 1;
    for (int k = flightCount; k > 1; --k) {
        // Child p of the node (p = -1, 0, ..., k-2) fixes row k-1 to column node[p], where
        // node[-1] stands for node[k-1]: the accumulated swaps rotate node[k-1] into place 0
        // and shift entries 0..p-1 one place right.
        int p = -1;
        while (!matching.fix(k - 1, node[p < 0 ? k - 1 : p], freeColumns))
            ++p;
        // The node holds a leaf of total Z, so one of its children does.
        assert(p < k - 1);
        if (p >= 0) {
            const std::int32_t fixed = node[p];
            for (int q = p; q > 0; --q)
                node[q] = node[q - 1];
            node[0] = node[k - 1];
            node[k - 1] = fixed;
        }
        freeColumns &= ~(ColumnSet{1} << node[k - 1]);
    }
    return {static_cast<std::uint32_t>(optimum.total), node};
}

} // namespace pairing
