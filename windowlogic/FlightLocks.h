#pragma once

#include "windowlogic/EditHistory.h"

#include "pairing/StartRun.h"

#include <array>

namespace windowlogic {

// The planner's locks: flights Improve must leave where they are. A lock belongs to its flight
// until the user lifts it, and follows the flight to its new column when a change reorders the
// timetable, when that change is undone and when it is redone. It is a setting of the planner,
// not part of the timetable: no step of undo and nothing in the file.
class FlightLocks {
public:
    // Preconditions: 0 <= column < MaxFlights (asserted). O(1).
    bool locked(pairing::Direction direction, int column) const;
    void setLocked(pairing::Direction direction, int column, bool locked);
    // Moves every lock with its flight: the flight of column c goes to `places.ma[c]` or
    // `places.am[c]`. O(MaxFlights).
    void follow(const ColumnPlaces& places);

private:
    std::array<bool, pairing::MaxFlights> ma_{};
    std::array<bool, pairing::MaxFlights> am_{};
};

} // namespace windowlogic
