/*
 * Holds one lock flag per column and direction, and moves the flags by the same ColumnPlaces that
 * EditHistory keeps for a step.
 */
#include "FlightLocks.h"

#include <cassert>

namespace windowlogic {

bool FlightLocks::locked(pairing::Direction direction, int column) const
{
    assert(column >= 0 && column < pairing::MaxFlights);
    return (direction == pairing::Direction::MexicoAcapulco ? ma_ : am_)[static_cast<std::size_t>(column)];
}

void FlightLocks::setLocked(pairing::Direction direction, int column, bool locked)
{
    assert(column >= 0 && column < pairing::MaxFlights);
    (direction == pairing::Direction::MexicoAcapulco ? ma_ : am_)[static_cast<std::size_t>(column)] = locked;
}

void FlightLocks::follow(const ColumnPlaces& places)
{
    // Filled apart from the old flags: if columns 0 and 1 swap, writing in place would overwrite
    // the lock of column 1 before it is read.
    std::array<bool, pairing::MaxFlights> ma{};
    std::array<bool, pairing::MaxFlights> am{};
    for (std::size_t c = 0; c < ma.size(); ++c) {
        ma[static_cast<std::size_t>(places.ma[c])] = ma_[c];
        am[static_cast<std::size_t>(places.am[c])] = am_[c];
    }
    ma_ = ma;
    am_ = am;
}

} // namespace windowlogic
