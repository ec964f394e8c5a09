#pragma once

#include "Timetable.h"

#include <cstdint>

namespace pairing {

struct SearchResult {
    std::uint32_t BestTotal = 0;
    Pairing BestPairing{};
};

// Among all pairings of rows 0..n-1 to columns 0..n-1 of WaitMatrix, the smallest total and the
// first pairing of that total in the order of the recursive enumeration described in
// PairingSearch.cpp. Ties: only a strictly smaller total would replace an earlier pairing, so
// the first of the equal smallest totals in that order is returned. Unlike the enumeration it
// records the smallest total whatever its size (even 21600 minutes and more).
// Preconditions: 2 <= flightCount <= MaxFlights; every cell of rows and columns 0..n-1 within
// 0..MaxAbsMinutes-sized waits, so that any pairing's total fits 32 bits.
// Cost: one O(n^3) assignment solve, then at most n(n+1)/2 children, each refused by one cell's
// reduced cost or tested by one path search of O(n^2): O(n^4) at worst, near one solve in practice.
SearchResult search(int flightCount, const WaitTable& WaitMatrix);

} // namespace pairing
