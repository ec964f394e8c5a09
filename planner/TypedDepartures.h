#pragma once

// Between the timetables as typed and the planner's departures: reading the typed cells as the
// Start run does, and writing departures back as texts of hours.

#include "Flights.h"

#include "pairing/StartRun.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace planner {

// Minutes as a text of hours that reads back to exactly those minutes with `decimalSeparator`
// (the Start run truncates toward zero, so 440 is "7.34", not "7.333333", which reads as 439).
// The shortest such text, of at most nine decimals. Precondition: |minutes| <= MaxAbsMinutes. O(1).
std::string hoursText(std::int32_t minutes, const std::string& decimalSeparator);

// `departures` written into the first `count` columns of `typed`, each direction in departure
// order. A flight whose minute is what its cell in `typed` reads keeps that cell's text as typed
// (it only changes place); a moved one is written as an hours text that reads back to the exact
// minute. The other columns keep what they hold, and the pinned and forbidden pairs are renamed
// after their flights' new columns. What Apply and a move write into the timetables.
// O(n log n + rules).
pairing::TypedTimetable writtenInDepartureOrder(const Departures& departures, pairing::TypedTimetable typed,
                                                const std::string& decimalSeparator);

// Where each flight goes when `departures` are put in departure order (the stable sort that
// writtenInDepartureOrder writes): ma[column as typed] and am[column as typed] are the new
// columns. O(n log n).
struct Places {
    std::array<int, pairing::MaxFlights> ma{};
    std::array<int, pairing::MaxFlights> am{};
};
Places placesInDepartureOrder(const Departures& departures);

// The departures of the first `count` typed columns as the Start run reads them, or the cell
// it refuses. Precondition: 2 <= count <= 15. O(n^3) (it is a whole run).
std::variant<Departures, pairing::InvalidTimetable> readDepartures(const pairing::TypedTimetable& typed, int count,
                                                                   const std::string& decimalSeparator);

} // namespace planner
