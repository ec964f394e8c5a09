#pragma once

#include "Timetable.h"

#include <optional>

namespace pairing {

inline constexpr std::int32_t FlightTime = 360;    // a crew is free this long after departure
inline constexpr std::int32_t MinLayover = 240;    // a shorter wait is inadmissible, stored as 0
inline constexpr std::int32_t MaxLayover = 1440;   // longest wait a row may begin with
inline constexpr std::int32_t MinutesPerDay = 1440;

// The two ways a crew can fly a pair of flights, and how their columns line up.
//
// The Mexico City->Acapulco departures are listed day after day (the DoubledDay list, extended
// to as many days as needed): position p is flight p mod n on day p div n. Column c of
// WaitInAcapulco stands for position FirstColumn + c, and so does column c of every
// WaitInMexico row that began at FirstColumn.
struct LayoverMatrices {
    WaitTable WaitInMexico{};   // crew of Acapulco flight i waits in Mexico City
    WaitTable WaitInAcapulco{}; // crew flies out of Mexico City, waits, returns on flight i next day
    std::int32_t FirstColumn = -1;
};

// Builds both layover matrices. Returns nothing when no Mexico City departure on any day lies
// 240..1440 minutes after the first Acapulco crew is free: such a timetable has no first column.
// `minLayover` stands for 240 in every rule, for the planner's question of what another rest
// rule would cost; the Start run always builds with MinLayover.
// Preconditions: FlightCount is 2..15, every departure within +-MaxAbsMinutes, and
// 1 <= minLayover <= MaxLayover. O(n^2).
std::optional<LayoverMatrices> buildLayoverMatrices(const Timetable& timetable, std::int32_t minLayover = MinLayover);

// The same into `layovers`, kept where the caller wants the matrices: writes rows and columns
// 0..n-1 of both and FirstColumn, leaving the other cells as they were. Returns false where the
// above returns nothing; `layovers` then means nothing. Same preconditions and cost.
bool buildLayoverMatrices(const Timetable& timetable, LayoverMatrices& layovers, std::int32_t minLayover = MinLayover);

// The wait of each pair: the smaller admissible one of the two cities, 0 when neither is; on
// equal waits the Mexico City one (the same number). Precondition: flightCount is 2..15. O(n^2).
void combineWaits(const LayoverMatrices& layovers, int flightCount, WaitTable& WaitMatrix);

// The letter naming matrix column c: the Mexico City->Acapulco flight it stands for.
// Preconditions: flightCount is 2..15, FirstColumn >= 0, 0 <= column < flightCount.
char ColumnLetter(std::int32_t FirstColumn, int flightCount, int column);

} // namespace pairing
