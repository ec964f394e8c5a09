/*
 * Converts between typed hour texts and whole-minute departures. Reading goes through a full Start
 * run, so a cell is accepted or refused exactly as that run would do it. Writing sorts each
 * direction by departure, carries cell texts and named pairs to their new columns, and checks a
 * newly made text by parsing it back with the same separator.
 */
#include "TypedDepartures.h"

#include "Choices.h"
#include "PlannerMatrix.h"

#include "pairing/Hours.h"

#include <cassert>
#include <cstdlib>

namespace planner {

std::string hoursText(std::int32_t minutes, const std::string& decimalSeparator)
{
    assert(std::abs(minutes) <= pairing::MaxAbsMinutes);
    // Widened to 64 bits because nine decimals multiply by 10^9, which overflows 32 bits from 3
    // minutes on.
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(minutes));
    // The sign is kept apart so that -30 minutes, whose whole hours are 0, still gives "-0.5".
    const std::string sign = minutes < 0 ? "-" : "";
    std::int64_t scale = 1;
    for (int decimals = 0; decimals <= 9; ++decimals, scale *= 10) {
        // For 440 minutes, two decimals give 733: "7.33" reads as 439, so 734 is tried next and
        // "7.34" is returned.
        const std::int64_t scaled = magnitude * scale / 60;
        // Truncated first, then one unit further from zero, which truncation brings back: the
        // conversion rounds 17.05 to the nearest 80-bit number, just below, and 60 times that
        // truncates to 1022, so 1023 minutes are "17.06".
        for (const std::int64_t value : {scaled, scaled + 1}) {
            std::string digits = std::to_string(value / scale);
            if (decimals > 0) {
                std::string fraction = std::to_string(value % scale);
                // The remainder loses its leading zeros: 705 at two decimals leaves 5, which must
                // become "05" or 7.05 would turn into 7.5.
                fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
                while (!fraction.empty() && fraction.back() == '0')
                    fraction.pop_back();
                if (!fraction.empty())
                    digits += decimalSeparator + fraction;
            }
            const std::string text = sign + digits;
            if (pairing::hoursToMinutes(text, decimalSeparator) == minutes)
                return text;
        }
    }
    assert(false && "nine decimals always suffice");
    return sign + std::to_string(magnitude / 60);
}

pairing::TypedTimetable writtenInDepartureOrder(const Departures& departures, pairing::TypedTimetable typed,
                                                const std::string& decimalSeparator)
{
    const int n = departures.count;
    const Ordered order = ordered(departures);
    // The loop overwrites columns in sorted order, so the old texts are read from a copy;
    // otherwise a cell already replaced could be moved again.
    const pairing::TypedTimetable before = typed;
    // A flight that kept its minute keeps its text as typed, "3.5833333334" say; a moved one is
    // written anew.
    const auto written = [&](const std::string& was, std::int32_t minutes) {
        // A cell that does not parse gives no minutes and is therefore written anew.
        const std::optional<std::int32_t> read = pairing::hoursToMinutes(was, decimalSeparator);
        return read && *read == minutes ? was : hoursText(minutes, decimalSeparator);
    };
    for (int i = 0; i < n; ++i) {
        // `columnMA[i]` is the old column of the flight now in place i; `placeAM` and `placeMA`
        // below map the other way, from old column to new.
        typed.ma[i] = written(before.ma[static_cast<std::size_t>(order.columnMA[i])], order.timetable.DeparturesMA[i]);
        typed.am[i] = written(before.am[static_cast<std::size_t>(order.columnAM[i])], order.timetable.DeparturesAM[i]);
    }
    // The pairs the rules name follow their flights to their new columns.
    for (auto* names : {&typed.pinnedPairs, &typed.forbiddenPairs})
        for (std::string& name : *names)
            if (const std::optional<Pair> pair = pairNamed(name, n))
                name = pairName({order.placeAM[pair->am], order.placeMA[pair->ma]});
    return typed;
}

Places placesInDepartureOrder(const Departures& departures)
{
    const Ordered order = ordered(departures);
    return {order.placeMA, order.placeAM};
}

std::variant<Departures, pairing::InvalidTimetable> readDepartures(const pairing::TypedTimetable& typed, int count,
                                                                   const std::string& decimalSeparator)
{
    // The run's working state is local and discarded; the departures are copied out of the
    // summary.
    pairing::RunState state;
    const pairing::RunOutcome outcome = pairing::computeRun(state, count, typed.ma, typed.am, decimalSeparator);
    if (const auto* invalid = std::get_if<pairing::InvalidTimetable>(&outcome))
        return *invalid;
    const pairing::Timetable& read = std::get<pairing::RunSummary>(outcome).timetable;
    Departures departures;
    departures.count = count;
    departures.ma = read.DeparturesMA;
    departures.am = read.DeparturesAM;
    return departures;
}

} // namespace planner
