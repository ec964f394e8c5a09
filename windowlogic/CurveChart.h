#pragma once

// A small chart of what a rule of the service costs: the smallest total against one number, as
// bars (one per value, such as the crews based in Mexico City) or as steps (a total that holds
// from one value to the next, such as the minimum layover). One value is marked: the split Start
// shows, or the rule in force. Laid out here once for both windows.

#include "ChartPicture.h"

#include "planner/Choices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace windowlogic {

struct CurveData {
    std::string title;
    std::string axis; // what the values along the bottom are
    bool bars = false;
    struct Point {
        int x = 0;
        std::optional<std::int64_t> total; // nothing: no pairing
    };
    std::vector<Point> points; // increasing x; a step holds until the next point's x
    int lastX = 0;             // where the last step ends
    std::optional<int> marked;
    std::string markCaption;
    std::string fileWord; // what the proposed picture name ends with: "экипажи"

    // The total at `x`: that of the last point at or before it. O(points).
    std::optional<std::int64_t> totalAt(int x) const;
    bool covers(int x) const { return !points.empty() && x >= points.front().x && x <= lastX; }
};

// The smallest total by the number of crews based in Mexico City, 0..n, Start's split marked.
// Precondition: `crews.totals` holds n + 1 values. O(n).
CurveData crewsPerBaseCurve(const planner::CrewsPerBase& crews);
// The planner's total by the minimum layover, the rule in force marked. O(points).
CurveData restCurve(const std::vector<planner::RestPoint>& rest);

// Every value in words, for a screen reader and the chart's tooltip: "title (axis) — 0: 2310 мин;
// 1: ...", a step as its range "1–60: 750 мин", then the mark. O(points).
std::string curveDescription(const CurveData& data);

// The curve as tab-separated text with a header line, each line ended by "\n": for bars the
// value and its total, for steps where each step starts and ends and its total; an empty cell
// where no pairing is. O(points).
std::string curveTable(const CurveData& data);

// Where the chart's parts go in `area`: the title (wrapped to as many lines as it needs), the
// plot below it clear of the top total's label, and the labels of both axes at round values
// spaced to be read. Without any total, only the title, plot and axis are set.
struct CurveLayout {
    Rect title;
    std::vector<std::string> titleLines;
    Rect plot;
    Rect axis; // the values' labels, then the axis caption
    std::optional<std::int64_t> least;
    std::optional<std::int64_t> most;
    double floor = 0; // the total at the plot's bottom
    int firstX = 0;
    int valueCount = 1;
    std::vector<std::pair<Rect, std::string>> totalLabels; // up the left side, from the bottom
    std::vector<std::pair<Rect, std::string>> valueLabels; // along the bottom, from the left

    // Where a total and a value stand. Precondition: `most` is set.
    double y(double total) const { return plot.bottom() - plot.height * (total - floor) / (static_cast<double>(*most) - floor); }
    double x(double value) const { return plot.left + plot.width * (value - firstX) / valueCount; }
};
// O(points + labels) measured texts.
CurveLayout layOutCurve(const Rect& area, const TextMeasure& measure, const CurveData& data);

// The chart in `area`, on white. The plot's bars and steps are smoothed. O(points + labels).
ChartPicture curvePicture(const Rect& area, const TextMeasure& measure, const CurveData& data);

// What the tooltip at `point` of the chart in `area` says: the value under it and its total
// within the plot ("экипажей в Мехико 2: 2010 мин"), the whole description elsewhere. O(points).
std::string curveTip(const Rect& area, const TextMeasure& measure, const CurveData& data, Point point);

// The name Save as proposes for the chart's picture: pictureFileName with its fileWord. O(length).
std::string curveFileName(const CurveData& data, std::string_view timetableStem);

} // namespace windowlogic
