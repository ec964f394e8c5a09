#pragma once

#include "StartRun.h"

#include <cstdint>
#include <vector>

namespace pairing {

// One crew's day as a run's results imply it: the flight it takes first, its wait on the
// ground at the other city, and the flight back. Departures are minutes from the start of the
// timetable's first day; the second flight leaves `wait` minutes after the crew is free, which
// is FlightTime after the first flight leaves.
struct Rotation {
    int row = 0;               // Acapulco->Mexico City flight, named by number row + 1
    int column = 0;            // matrix column, the Mexico City->Acapulco flight named by letter
    int mexicoFlight = 0;      // that flight's place in the Mexico City->Acapulco timetable
    bool admissible = false;   // false: neither city gives a wait of at least MinLayover
    bool basedInMexico = false; // the crew leaves Mexico City first and waits in Acapulco
    std::int64_t firstDeparture = 0;
    std::int64_t secondDeparture = 0;
    std::int32_t wait = 0;
};

// The rotation of row `row` paired with matrix column `column`, as the pairs grid shows it: a
// crew waits in Acapulco exactly when the pair's wait equals its Acapulco wait.
// Preconditions: 0 <= row, column < FlightCount of `summary`'s timetable. O(1).
Rotation rotationOf(int row, int column, const RunSummary& summary, const WaitTable& WaitMatrix);

// The chosen pairing's rotations, one per Acapulco->Mexico City flight in order. O(n).
std::vector<Rotation> chosenRotations(const RunSummary& summary, const RunState& state);

} // namespace pairing
