#include "FlightLabels.h"

#include "PlannerMatrix.h"

#include <cassert>

namespace planner {

namespace {

using pairing::Direction;

constexpr std::int64_t MinutesPerDay = 1440;
const std::string Minus = "\u2212"; // a true minus: "-5" reads as a hyphen beside a clock time

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

std::string signedNumber(std::int64_t value)
{
    if (value == 0)
        return "0";
    std::string text = value > 0 ? std::string("+") : Minus;
    return text.append(std::to_string(value > 0 ? value : -value));
}

} // namespace

std::string clockWithDay(std::int64_t minute)
{
    const std::int64_t day = floorDiv(minute, MinutesPerDay);
    const std::int64_t ofDay = minute - day * MinutesPerDay;
    const std::int64_t minutes = ofDay % 60;
    std::string text = std::to_string(ofDay / 60) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
    if (day != 0)
        text += " (" + signedNumber(day) + ")";
    return text;
}

std::string shiftText(std::int64_t minutes)
{
    return signedNumber(minutes) + " мин";
}

std::string flightLabel(const Departures& departures, const Flight& flight)
{
    assert(flight.column >= 0 && flight.column < departures.count);
    const bool fromMexico = flight.direction == Direction::MexicoAcapulco;
    const std::string label = fromMexico ? std::to_string(flight.column + 1) : std::string(1, char('a' + flight.column));
    return std::string(fromMexico ? "Мехико " : "Аккапулько ") + clockWithDay(departureOf(departures, flight)) + " (" +
           label + ")";
}

std::string pairLabel(const Departures& departures, const Pair& pair)
{
    return flightLabel(departures, {Direction::MexicoAcapulco, pair.ma}) + " + " +
           flightLabel(departures, {Direction::AcapulcoMexico, pair.am});
}

std::string storedPairLabel(const Departures& departures, const std::string& name)
{
    const std::optional<Pair> pair = pairNamed(name, departures.count);
    return pair ? pairLabel(departures, *pair) : name;
}

std::vector<Crew> crewsOf(const Departures& departures, const RankedPairing& pairing)
{
    const int n = departures.count;
    const std::optional<Matrix> matrix = matrixOf(departures);
    if (!matrix)
        return {};
    std::vector<Crew> crews;
    for (int am = 0; am < n; ++am) {
        const int ma = pairing.mexicoOf[static_cast<std::size_t>(am)];
        assert(ma >= 0 && ma < n);
        const int row = matrix->order.placeAM[static_cast<std::size_t>(am)];
        const int column = matrixColumn(*matrix, ma, n);
        const std::int32_t wait = matrix->wait[row][column];
        crews.push_back({{am, ma}, wait == matrix->layovers.WaitInAcapulco[row][column], wait});
    }
    return crews;
}

std::string crewText(const Departures& departures, const Crew& crew)
{
    const std::string mexico = flightLabel(departures, {Direction::MexicoAcapulco, crew.pair.ma});
    const std::string acapulco = flightLabel(departures, {Direction::AcapulcoMexico, crew.pair.am});
    if (crew.wait == 0)
        return mexico + " + " + acapulco + ": смену не составить";
    return crew.basedInMexico
               ? "Экипаж из Мехико: " + mexico + " → " + acapulco + ", ожидание " + std::to_string(crew.wait) + " мин"
               : "Экипаж из Аккапулько: " + acapulco + " → " + mexico + ", ожидание " + std::to_string(crew.wait) + " мин";
}

} // namespace planner
