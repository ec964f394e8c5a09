/*
 * Tries each order of the flights by settling positions from the last to the first, and keeps the
 * cheapest found.
 */
#include "LiteralSearch.h"

#include <utility>

namespace oracle {

void LiteralSearch::search(int k, const pairing::Pairing& pairing)
{
    if (k == 1) {
        std::uint32_t total = 0;
        for (int i = 0; i < flightCount; ++i)
            total += static_cast<std::uint32_t>((*WaitMatrix)[i][pairing[i]]);
        if (visited)
            visited->push_back(pairing);
        if (BestTotal > total) {
            BestTotal = total;
            for (int i = 0; i < flightCount; ++i)
                BestPairing[i] = pairing[i];
        }
        return;
    }
    pairing::Pairing local{};
    for (int i = 0; i < flightCount; ++i)
        local[i] = pairing[i];
    search(k - 1, local);
    // The swaps are not undone, yet each brings a different flight to position k - 1: with k = 3,
    // 0 1 2 becomes 2 1 0, then 2 0 1. This holds because the deeper call reorders only its own
    // copy.
    for (int p = 0; p <= k - 2; ++p) {
        std::swap(local[p], local[k - 1]);
        search(k - 1, local);
    }
}

LiteralSearch literalSearch(int flightCount, const pairing::WaitTable& WaitMatrix,
                            std::uint32_t initialBestTotal)
{
    LiteralSearch literal{flightCount, &WaitMatrix, initialBestTotal};
    pairing::Pairing identity{};
    for (int i = 0; i < flightCount; ++i)
        identity[i] = i;
    literal.search(flightCount, identity);
    return literal;
}

} // namespace oracle
