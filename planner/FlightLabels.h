#pragma once

// How the window names flights, pairs and crews to a scheduler: by the city a flight leaves,
// its departure as a clock time and the timetable grid's own label, e.g. "Мехико 9:50 (3)" and
// "Аккапулько 11:30 (b)". The files and the command line's JSON keep "ma3" and "am1-ma3".

#include "Choices.h"

#include "pairing/StartRun.h"

#include <cstdint>
#include <string>
#include <vector>

namespace planner {

// "9:50" for a minute of the timetable's own day; a minute of another day carries the day:
// "5:30 (+1)", "23:30 (−1)", "2:00 (+3)". Days are whole 1440-minute days from minute 0, so
// -30 is "23:30 (−1)". O(1).
std::string clockWithDay(std::int64_t minute);

// "+5 мин", "−5 мин", "0 мин": a shift with a true minus sign. O(1).
std::string shiftText(std::int64_t minutes);

// The city the flight leaves, its departure and the timetable grid's label: Mexico City flights
// by number from 1, Acapulco flights by letter from "a". Precondition: the flight is one of the
// `departures.count` flights (asserted). O(1).
std::string flightLabel(const Departures& departures, const Flight& flight);

// Both flights of a pair, the Mexico City flight first: "Мехико 9:50 (3) + Аккапулько 11:30 (b)".
// Precondition as flightLabel's. O(1).
std::string pairLabel(const Departures& departures, const Pair& pair);

// A pair stored by its file name ("am2-ma3") as pairLabel names it, or the stored name itself
// when no such pair is in a timetable of `departures.count` flights. O(1).
std::string storedPairLabel(const Departures& departures, const std::string& name);

// One crew of a pairing: its two flights, where it starts and how long it waits between them.
struct Crew {
    Pair pair;
    bool basedInMexico = false; // leaves Mexico City first and waits in Acapulco
    std::int32_t wait = 0;      // 0: no crew can fly this pair
};

// The crews of `pairing` on the planner's matrix (so their waits add up to the pairing's total
// for a pairing the planner ranked), one per Acapulco flight in column order as typed. A crew
// waits in Acapulco exactly when its wait equals the Acapulco wait, as the pairs grid says.
// Empty when the Start run refuses the timetable. Precondition: `pairing.mexicoOf` is a
// permutation of 0..count-1 (asserted). O(n^2).
std::vector<Crew> crewsOf(const Departures& departures, const RankedPairing& pairing);

// The crew of Start's matrix cell: Acapulco flight `row` with matrix column `column` of the run
// `summary` (the Mexico City flight (FirstColumn + column) mod n), its wait that of `wait`, its
// base as the pairs grid says. Preconditions: 0 <= row, column < the run's count. O(1).
Crew startCrew(const pairing::RunSummary& summary, const pairing::WaitTable& wait, int row, int column);

// When a crew flies: its first flight at that flight's departure in the timetable, the second
// FlightTime and the wait later. Minutes from the start of the timetable's first day. O(1).
struct CrewTimes {
    std::int64_t first = 0;
    std::int64_t second = 0;
};
CrewTimes crewTimes(const Departures& departures, const Crew& crew);

// "Мехико 19:00 (4) → Аккапулько 5:30 (+1) (a)": the crew's flights in the order it flies them,
// each at the time it flies it, a later day marked. O(1).
std::string crewFlights(const Departures& departures, const Crew& crew);

// "Экипаж из Мехико: Мехико 19:00 (4) → Аккапулько 5:30 (+1) (a), ожидание 270 мин", or for a
// pair no crew can fly "Мехико 19:00 (4) + Аккапулько 5:30 (a): смену не составить". O(1).
std::string crewText(const Departures& departures, const Crew& crew);

// What a text that points at a matrix cell says of it, the grid's headers and the flights' own
// names both, once: "строка b, столбец 3: Мехико 5:48 (2) и Аккапулько 20:54 (c)". `rowHeader`
// and `columnHeader` are the grid's. Precondition as flightLabel's. O(1).
std::string cellPointer(const Departures& departures, const Pair& pair, const std::string& rowHeader,
                        const std::string& columnHeader);
// A matrix cell's tooltip: its pointer, then the crew's base, wait and times, or why no crew
// can fly the pair. O(1).
std::string cellNote(const Departures& departures, const Crew& crew, const std::string& rowHeader,
                     const std::string& columnHeader);

} // namespace planner
