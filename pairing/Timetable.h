#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pairing {

inline constexpr int MaxFlights = 15;
inline constexpr int MinFlights = 2;

// "2" and "15", for the messages that name the limits.
inline std::string minFlightsText() { return std::to_string(MinFlights); }
inline std::string maxFlightsText() { return std::to_string(MaxFlights); }

// Minutes, row = Acapulco->Mexico City flight, column = matrix column.
using WaitTable = std::array<std::array<std::int32_t, MaxFlights>, MaxFlights>;

// Entry i is the matrix column paired with row i; entries 0..n-1 are used.
using Pairing = std::array<std::int32_t, MaxFlights>;

// One run's timetable, in whole minutes from the start of the day, unbounded and unsorted.
struct Timetable {
    std::int32_t FlightCount = 0;
    std::array<std::int32_t, MaxFlights> DeparturesMA{}; // Mexico City -> Acapulco
    std::array<std::int32_t, MaxFlights> DeparturesAM{}; // Acapulco -> Mexico City
};

} // namespace pairing
