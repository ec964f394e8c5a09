#pragma once

// The rotation chart laid out once for both windows: one row per crew on a time axis in hours,
// each crew's flights and wait as bars coloured by its base city, the wait in minutes on its
// bar, a legend above and the total below.

#include "ChartPicture.h"

#include "planner/FlightLabels.h"

#include <string>
#include <vector>

namespace windowlogic {

// What the chart shows: the crews of the pairing on view (Start's or a variant's), one per row,
// each flying at the times planner::crewTimes gives, and the total line.
struct RotationData {
    planner::Departures departures;
    std::vector<planner::Crew> crews;
    std::string total;
};

// Said in place of the chart before any results.
inline constexpr const char* NoRotationText = "Нет результатов: нажмите Start в главном окне";
// The chart window's title, and its title while the timetable has changed since its run.
inline constexpr const char* RotationTitle = "График смен";
inline constexpr const char* StaleRotationTitle = "График смен — прежнее расписание";
// The keys of the Windows chart window, in its tooltip off the bars and its description.
inline constexpr const char* RotationKeysText = "Ctrl+S — сохранить как PNG; Ctrl+C — копировать значения; Escape — закрыть";

// The chart as text for a screen reader: one line per crew as the variant's composition says it
// (planner::crewText), then the total line, joined by "\n". O(n).
std::string rotationText(const RotationData& data);

// The crews as tab-separated text with a header line, each line ended by "\n": the city the crew
// is based in, its first and second flight in the order it flies them, each named as the
// timetable has it (planner::flightLabel), and its wait. O(n).
std::string rotationTable(const RotationData& data);

// Where one crew's bars stand: the first flight, the wait on the ground, the flight back.
struct CrewBars {
    Rect firstFlight;
    Rect wait;
    Rect secondFlight;
};

// The bars of every crew in `plot`, one row each from the top, on a time axis that runs from
// the whole hour before the earliest departure to the whole hour after the last landing. O(n).
std::vector<CrewBars> rotationBars(const RotationData& data, const Rect& plot);

// The chart in `area`, on white; over it, when `stale`, a veil and a band that says the results
// belong to an earlier timetable. O(n + hours shown).
ChartPicture rotationPicture(const Rect& area, const TextMeasure& measure, const RotationData& data, bool stale);

// The crew whose bar is at `point` of the chart drawn into `area`, or -1. O(n).
int crewAt(const Rect& area, const TextMeasure& measure, const RotationData& data, Point point);

// The name Save as proposes for the chart's picture: pictureFileName with "график". O(length).
std::string rotationFileName(std::string_view timetableStem);

} // namespace windowlogic
