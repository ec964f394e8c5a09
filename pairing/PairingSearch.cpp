// The pairing search: the first pairing with the smallest total, in the order of the recursive
// enumeration of all n! pairings that the program has always used, found without enumerating.
//
// The enumeration, search(k, pairing): at k = 1 the pairing is a leaf. Otherwise it copies the
// pairing into L, recurses on (k-1, L), then for p = 0..k-2 swaps L[p] with L[k-1] (the swaps
// accumulate) and recurses on (k-1, L) again. Entries k..n-1 are fixed below level k, so each
// call of level k covers every arrangement of entries 0..k-1 once, and its k children differ in
// the column they fix for row k-1.
//
// Branch and bound in that order: the smallest total Z over all pairings is an assignment
// problem. A child can hold a leaf of total Z exactly when its fixed cells plus the smallest
// assignment of its free rows to its free columns equal Z. Walking the same order and entering
// the first such child at each level reaches the first leaf of total Z, with n levels of at most
// n assignment problems of size below n: O(n^5) instead of n! * n.

#include "PairingSearch.h"

#include "Assignment.h"

#include <span>
#include <utility>

namespace pairing {

SearchResult search(int flightCount, const WaitTable& WaitMatrix)
{
    Pairing all{};
    for (int i = 0; i < flightCount; ++i)
        all[i] = i;
    const std::span<const std::int32_t> allRows(all.data(), flightCount);
    const std::int64_t smallestTotal = smallestAssignmentTotal(WaitMatrix, allRows, allRows);

    Pairing node = all;     // the call being entered: entries k..n-1 fixed
    std::int64_t fixedTotal = 0;
    for (int k = flightCount; k > 1; --k) {
        Pairing child = node;
        for (int p = -1; p < k - 1; ++p) {
            if (p >= 0)
                std::swap(child[p], child[k - 1]);
            const std::int64_t withChild = fixedTotal + WaitMatrix[k - 1][child[k - 1]];
            const std::span<const std::int32_t> freeRows(all.data(), k - 1);
            const std::span<const std::int32_t> freeColumns(child.data(), k - 1);
            if (withChild + smallestAssignmentTotal(WaitMatrix, freeRows, freeColumns) == smallestTotal) {
                node = child;
                fixedTotal = withChild;
                break;
            }
        }
    }
    // Every cell is below 2^31 / 15 (see MaxAbsMinutes), so the total fits 32 bits.
    return {static_cast<std::uint32_t>(smallestTotal), node};
}

} // namespace pairing
