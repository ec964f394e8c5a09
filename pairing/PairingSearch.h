#pragma once

#include "Timetable.h"

#include <cstdint>

namespace pairing {

struct SearchResult {
    std::uint32_t BestTotal = 0;
    Pairing BestPairing{};
};

// Among all pairings of rows 0..n-1 to columns 0..n-1 of WaitMatrix, the first one with the
// smallest total in the pairing search's visiting order (see PairingSearch.cpp), and that total.
SearchResult search(int flightCount, const WaitTable& WaitMatrix);

} // namespace pairing
