/*
 * Works out the two departures of a crew's day from a finished run, counting back from or forward
 * to the Acapulco flight of its row. The summary and the state must come from the same run, since
 * a later run overwrites the state.
 */
#include "Rotations.h"

#include "WaitMatrices.h"

#include <cassert>

namespace pairing {

Rotation rotationOf(int row, int column, const RunSummary& summary, const WaitTable& WaitMatrix)
{
    const Timetable& timetable = summary.timetable;
    const int n = timetable.FlightCount;
    assert(row >= 0 && row < n && column >= 0 && column < n);
    Rotation rotation;
    rotation.row = row;
    rotation.column = column;
    // Undoes the rotation of the matrix columns: with 4 flights, FirstColumn 3 and column 2, the
    // flight is 5 % 4 = 1.
    rotation.mexicoFlight = (summary.layovers.FirstColumn + column) % n;
    rotation.wait = WaitMatrix[row][column];
    rotation.admissible = rotation.wait != 0;
    // A pair with no wait in either city compares 0 with 0 and lands here as true; its times are
    // still computed, so look at admissible before using them.
    rotation.basedInMexico = rotation.wait == summary.layovers.WaitInAcapulco[row][column];
    const std::int64_t acapulcoDeparture = timetable.DeparturesAM[row];
    if (rotation.basedInMexico) {
        // Out of Mexico City, free in Acapulco FlightTime later, back on flight `row` next day.
        rotation.secondDeparture = acapulcoDeparture + MinutesPerDay;
        rotation.firstDeparture = rotation.secondDeparture - rotation.wait - FlightTime;
    } else {
        rotation.firstDeparture = acapulcoDeparture;
        rotation.secondDeparture = acapulcoDeparture + FlightTime + rotation.wait;
    }
    return rotation;
}

std::vector<Rotation> chosenRotations(const RunSummary& summary, const RunState& state)
{
    std::vector<Rotation> rotations;
    for (int row = 0; row < state.FlightCount; ++row)
        rotations.push_back(rotationOf(row, state.BestPairing[row], summary, state.WaitMatrix));
    return rotations;
}

} // namespace pairing
