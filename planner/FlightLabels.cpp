/*
 * Turns minutes, flights, pairs and crews into the Russian text a scheduler reads. Clock times go
 * through clockWithDay and flights through flightAt, so a flight reads alike in labels, crew lines
 * and cell notes. crewsOf and startCrew build a Crew from a wait matrix, and crewTimes derives
 * both departures from its base and wait. crewText and cellNote test for a wait of 0 first,
 * because such a crew has no base or times worth showing.
 */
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
    // C++ division truncates toward zero, so 1 is taken off when there is a remainder and the
    // signs differ: -30 / 1440 is 0 and becomes -1.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

std::string signedNumber(std::int64_t value)
{
    if (value == 0)
        return "0";
    std::string text = value > 0 ? std::string("+") : Minus;
    // The sign is already in the text, so only the magnitude is converted; std::to_string would
    // put a hyphen before a negative value.
    return text.append(std::to_string(value > 0 ? value : -value));
}

} // namespace

std::string clockWithDay(std::int64_t minute)
{
    const std::int64_t day = floorDiv(minute, MinutesPerDay);
    // With the day rounded down this stays within 0..1439 for negative minutes too: -30 is day -1,
    // and -30 + 1440 = 1410 prints as 23:30.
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

namespace {

// The flight by its city, the time `minute` and its grid label.
std::string flightAt(const Flight& flight, std::int64_t minute)
{
    const bool fromMexico = flight.direction == Direction::MexicoAcapulco;
    const std::string label = fromMexico ? std::to_string(flight.column + 1) : std::string(1, char('a' + flight.column));
    // The minute comes from the caller, not from the timetable, since a crew's second flight may
    // leave on a later day than its typed time.
    return std::string(fromMexico ? "Мехико " : "Аккапулько ") + clockWithDay(minute) + " (" + label + ")";
}

Flight mexicoFlight(const Crew& crew)
{
    return {Direction::MexicoAcapulco, crew.pair.ma};
}

Flight acapulcoFlight(const Crew& crew)
{
    return {Direction::AcapulcoMexico, crew.pair.am};
}

} // namespace

std::string flightLabel(const Departures& departures, const Flight& flight)
{
    assert(flight.column >= 0 && flight.column < departures.count);
    return flightAt(flight, departureOf(departures, flight));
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
        // The pairing is by column as typed but the matrix is in departure order, so both flights
        // are translated to matrix places before a cell is read.
        const int row = matrix->order.placeAM[static_cast<std::size_t>(am)];
        const int column = matrixColumn(*matrix, ma, n);
        const std::int32_t wait = matrix->wait[row][column];
        // The base is read back by comparing the cell with the Acapulco wait, so when both cities'
        // waits are equal the crew counts as based in Mexico City.
        crews.push_back({{am, ma}, wait == matrix->layovers.WaitInAcapulco[row][column], wait});
    }
    return crews;
}

Crew startCrew(const pairing::RunSummary& summary, const pairing::WaitTable& wait, int row, int column)
{
    const int n = summary.timetable.FlightCount;
    assert(row >= 0 && row < n && column >= 0 && column < n);
    const std::int32_t minutes = wait[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // Here the row is already the Acapulco column, and only the Mexico City side is rotated: with
    // FirstColumn 3, column 2 and n = 4, the flight is (3 + 2) % 4 = 1.
    return {{row, (summary.layovers.FirstColumn + column) % n},
            minutes == summary.layovers.WaitInAcapulco[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)],
            minutes};
}

CrewTimes crewTimes(const Departures& departures, const Crew& crew)
{
    const std::int64_t first = departureOf(departures, crew.basedInMexico ? mexicoFlight(crew) : acapulcoFlight(crew));
    // The second departure is computed, not looked up, because typed times carry no day: leaving
    // at 1140 (19:00) with a wait of 270 gives 1770, shown as 5:30 (+1).
    return {first, first + pairing::FlightTime + crew.wait};
}

std::string crewFlights(const Departures& departures, const Crew& crew)
{
    const CrewTimes times = crewTimes(departures, crew);
    const Flight first = crew.basedInMexico ? mexicoFlight(crew) : acapulcoFlight(crew);
    const Flight second = crew.basedInMexico ? acapulcoFlight(crew) : mexicoFlight(crew);
    return flightAt(first, times.first) + " → " + flightAt(second, times.second);
}

std::string crewText(const Departures& departures, const Crew& crew)
{
    // Without a wait there is no order of flying, so both flights stand at their timetable times,
    // Mexico City first, whatever the base says.
    if (crew.wait == 0)
        return flightLabel(departures, mexicoFlight(crew)) + " + " + flightLabel(departures, acapulcoFlight(crew)) +
               ": смену не составить";
    return std::string(crew.basedInMexico ? "Экипаж из Мехико: " : "Экипаж из Аккапулько: ") + crewFlights(departures, crew) +
           ", ожидание " + std::to_string(crew.wait) + " мин";
}

std::string cellPointer(const Departures& departures, const Pair& pair, const std::string& rowHeader,
                        const std::string& columnHeader)
{
    return "строка " + rowHeader + ", столбец " + columnHeader + ": " +
           flightLabel(departures, {Direction::MexicoAcapulco, pair.ma}) + " и " +
           flightLabel(departures, {Direction::AcapulcoMexico, pair.am});
}

std::string cellNote(const Departures& departures, const Crew& crew, const std::string& rowHeader,
                     const std::string& columnHeader)
{
    const std::string pointer = cellPointer(departures, crew.pair, rowHeader, columnHeader);
    if (crew.wait == 0)
        return pointer + " — смену не составить: ни в одном городе ожидание не достигает " +
               std::to_string(pairing::MinLayover) + " мин";
    const CrewTimes times = crewTimes(departures, crew);
    // The crew waits in the city opposite its base, hence the two conditions with swapped names.
    return pointer + " — экипаж из " + (crew.basedInMexico ? "Мехико" : "Аккапулько") + " ждёт в " +
           (crew.basedInMexico ? "Аккапулько " : "Мехико ") + std::to_string(crew.wait) + " мин: вылет в " +
           clockWithDay(times.first) + ", обратно в " + clockWithDay(times.second);
}

} // namespace planner
