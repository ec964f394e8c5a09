/*
 * Names flights, parses those names back, and reads, shifts and checks departure times. Columns
 * count from 0 in the code and from 1 in names, so flightName and flightNamed must change
 * together.
 */
#include "Flights.h"

#include "MovedCurves.h"

#include <algorithm>

namespace planner {

using pairing::Direction;

std::string flightName(const Flight& flight)
{
    return (flight.direction == Direction::MexicoAcapulco ? "ma" : "am") + std::to_string(flight.column + 1);
}

std::optional<Flight> flightNamed(const std::string& name, int count)
{
    // At most two digits pass, so std::stoi below cannot overflow.
    if (name.size() < 3 || name.size() > 4 || (name.rfind("ma", 0) != 0 && name.rfind("am", 0) != 0))
        return std::nullopt;
    const std::string digits = name.substr(2);
    // Refusing a leading zero gives each flight a single name: "ma3" parses, "ma03" does not.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits[0] == '0')
        return std::nullopt;
    const int number = std::stoi(digits);
    if (number < 1 || number > count)
        return std::nullopt;
    return Flight{name[0] == 'm' ? Direction::MexicoAcapulco : Direction::AcapulcoMexico, number - 1};
}

std::int32_t departureOf(const Departures& departures, const Flight& flight)
{
    return flight.direction == Direction::MexicoAcapulco ? departures.ma[flight.column] : departures.am[flight.column];
}

// Works on its own copy, and the sum is not wrapped at midnight, so it may be negative or pass
// 1440.
Departures moved(Departures departures, const Flight& flight, std::int32_t shift)
{
    (flight.direction == Direction::MexicoAcapulco ? departures.ma : departures.am)[flight.column] += shift;
    return departures;
}

bool inDepartureOrder(const Departures& departures)
{
    // Equal departures count as ordered, and entries from `count` on are ignored.
    return std::is_sorted(departures.ma.begin(), departures.ma.begin() + departures.count) &&
           std::is_sorted(departures.am.begin(), departures.am.begin() + departures.count);
}

std::vector<Flight> allFlights(int n)
{
    std::vector<Flight> flights;
    for (const Direction direction : {Direction::MexicoAcapulco, Direction::AcapulcoMexico})
        for (int column = 0; column < n; ++column)
            flights.push_back({direction, column});
    return flights;
}

} // namespace planner
