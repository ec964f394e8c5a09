#pragma once

#include "pairing/Timetable.h"

#include <cstdint>
#include <vector>

namespace oracle {

// The pairing search as first written: every one of the n! pairings is visited, and a pairing
// replaces the record only with a strictly smaller total (compared unsigned). It is the oracle
// for the fast search and the baseline of the benchmarks; it takes hours at 15 flights.
struct LiteralSearch {
    int flightCount = 0;
    const pairing::WaitTable* WaitMatrix = nullptr;
    std::uint32_t BestTotal = 0;
    pairing::Pairing BestPairing{};
    std::vector<pairing::Pairing>* visited = nullptr; // when set, every leaf in visiting order

    void search(int k, const pairing::Pairing& pairing);
};

// Runs the literal search from the identity pairing with the given starting record.
LiteralSearch literalSearch(int flightCount, const pairing::WaitTable& WaitMatrix,
                            std::uint32_t initialBestTotal);

} // namespace oracle
