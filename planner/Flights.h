#pragma once

// A timetable in minutes and its flights. Flights are always named by their column as typed.

#include "pairing/StartRun.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace planner {

// A timetable in minutes, by column as typed: flight i of each direction is entry i.
struct Departures {
    int count = 0;
    std::array<std::int32_t, pairing::MaxFlights> ma{}; // Mexico City -> Acapulco
    std::array<std::int32_t, pairing::MaxFlights> am{}; // Acapulco -> Mexico City
};

// One flight by its direction and its column as typed, from 0.
struct Flight {
    pairing::Direction direction = pairing::Direction::MexicoAcapulco;
    int column = 0;
    bool operator==(const Flight&) const = default;
};

// "ma3", "am1": the flight's timetable and its column counted from 1.
std::string flightName(const Flight& flight);
// The flight named so within a timetable of `count` flights, or nothing.
std::optional<Flight> flightNamed(const std::string& name, int count);

// The departure of `flight` in `departures`.
std::int32_t departureOf(const Departures& departures, const Flight& flight);
// `departures` with `flight` moved by `shift` minutes.
Departures moved(Departures departures, const Flight& flight, std::int32_t shift);
// Whether each direction is in departure order as typed.
bool inDepartureOrder(const Departures& departures);

} // namespace planner
