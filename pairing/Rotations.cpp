#include "Rotations.h"

#include "WaitMatrices.h"

#include <cassert>

namespace pairing {
namespace {

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// When the second flight leaves, counted from the first flight's day.
std::string dayAfter(std::int64_t first, std::int64_t second)
{
    const std::int64_t days = floorDiv(second, MinutesPerDay) - floorDiv(first, MinutesPerDay);
    if (days == 0)
        return "";
    assert(days > 0); // a crew's second flight never leaves before its first
    if (days == 1)
        return " следующего дня";
    return " через " + std::to_string(days) + " дн.";
}

} // namespace

std::string clockTime(std::int64_t minute)
{
    const std::int64_t ofDay = minute - floorDiv(minute, MinutesPerDay) * MinutesPerDay;
    const std::int64_t minutes = ofDay % 60;
    return std::to_string(ofDay / 60) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
}

Rotation rotationOf(int row, int column, const RunSummary& summary, const WaitTable& WaitMatrix)
{
    const Timetable& timetable = summary.timetable;
    const int n = timetable.FlightCount;
    assert(row >= 0 && row < n && column >= 0 && column < n);
    Rotation rotation;
    rotation.row = row;
    rotation.column = column;
    rotation.mexicoFlight = (summary.layovers.FirstColumn + column) % n;
    rotation.wait = WaitMatrix[row][column];
    rotation.admissible = rotation.wait != 0;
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

std::string rotationLabel(const Rotation& rotation, int flightCount, std::int32_t FirstColumn)
{
    const std::string acapulcoName = std::to_string(rotation.row + 1);
    const std::string mexicoName(1, ColumnLetter(FirstColumn, flightCount, rotation.column));
    const std::int64_t days = floorDiv(rotation.secondDeparture, MinutesPerDay) - floorDiv(rotation.firstDeparture, MinutesPerDay);
    const std::string& first = rotation.basedInMexico ? mexicoName : acapulcoName;
    const std::string& second = rotation.basedInMexico ? acapulcoName : mexicoName;
    return first + " " + clockTime(rotation.firstDeparture) + " → " + second + " " + clockTime(rotation.secondDeparture) +
           (days > 0 ? " (+" + std::to_string(days) + ")" : std::string());
}

std::string rotationText(const Rotation& rotation, int flightCount, std::int32_t FirstColumn)
{
    const std::string acapulcoName = std::to_string(rotation.row + 1);
    const std::string mexicoName(1, ColumnLetter(FirstColumn, flightCount, rotation.column));
    const std::string acapulcoFlight = "рейс " + acapulcoName + " Аккапулько→Мехико (столбец " +
                                       std::string(1, static_cast<char>('a' + rotation.row)) + " расписания)";
    const std::string mexicoFlight = "рейс " + mexicoName + " Мехико→Аккапулько (столбец " +
                                     std::to_string(rotation.mexicoFlight + 1) + " расписания)";
    if (!rotation.admissible)
        return "Рейсы " + acapulcoName + " и " + mexicoName +
               " не составляют смену: ни в одном городе ожидание не достигает 240 мин";
    const std::string when1 = " в " + clockTime(rotation.firstDeparture);
    const std::string when2 = " в " + clockTime(rotation.secondDeparture) +
                              dayAfter(rotation.firstDeparture, rotation.secondDeparture);
    const std::string wait = ", ожидание " + std::to_string(rotation.wait) + " мин в ";
    if (rotation.basedInMexico)
        return "Экипаж из Мехико: " + mexicoFlight + when1 + wait + "Аккапулько, " + acapulcoFlight + when2;
    return "Экипаж из Аккапулько: " + acapulcoFlight + when1 + wait + "Мехико, " + mexicoFlight + when2;
}

} // namespace pairing
