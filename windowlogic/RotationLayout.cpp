/*
 * Lays out the crews of one pairing as chart shapes, and also writes them as plain and
 * tab-separated text. frameOf() divides the area, timeSpan() sets the ends of the hour axis, and
 * rotationBars() turns departure minutes into rectangles. Both rotationPicture() and crewAt() get
 * their bars by that route, so a point is matched to what is drawn only if crewAt() receives the
 * same area, measure and data. Nothing is kept between calls: the layout is worked out again from
 * the arguments.
 */
#include "RotationLayout.h"

#include "WindowTexts.h"

#include "pairing/WaitMatrices.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace windowlogic {

namespace {

constexpr double MinutesPerHour = 60.0;
constexpr const char* TotalCaption = "Суммарное время ожидания: ";

// The chart's parts within its area: labels on the left, legend and hours above, total below.
struct Frame {
    Rect legend;
    Rect plot;
    Rect total;
    double labelWidth = 0;
};

// Both frameOf() and rotationPicture() take the label from here, so the width measured is that of
// the text drawn.
std::string crewLabel(const RotationData& data, const planner::Crew& crew)
{
    return planner::crewFlights(data.departures, crew);
}

Frame frameOf(const Rect& area, const TextMeasure& measure, const RotationData& data)
{
    const double line = measure.height;
    Frame frame;
    double widest = 0;
    for (const planner::Crew& crew : data.crews)
        widest = std::max(widest, measure.width(crewLabel(data, crew)));
    // Long labels get at most half the area: in one 400 wide, a widest label of 250 gives 200
    // rather than 258, which leaves the plot 176.
    frame.labelWidth = std::min(widest + 8, area.width / 2);
    frame.legend = {area.left + 8, area.top + 6, area.width - 16, line};
    frame.total = {area.left + 8, area.bottom() - line - 6, area.width - 16, line};
    const double top = frame.legend.bottom() + line + 10; // room for the hour labels
    frame.plot = {area.left + 8 + frame.labelWidth, top, area.width - 24 - frame.labelWidth, frame.total.top - 8 - top};
    return frame;
}

// The time axis: whole hours from before the first departure to after the last landing.
std::pair<double, double> timeSpan(const RotationData& data)
{
    double first = 0;
    double last = 0;
    // The first crew sets both ends; taking the minimum with the initial 0 would stretch the axis
    // back to minute 0.
    bool any = false;
    for (const planner::Crew& crew : data.crews) {
        const planner::CrewTimes times = planner::crewTimes(data.departures, crew);
        const double start = static_cast<double>(times.first);
        const double end = static_cast<double>(times.second + pairing::FlightTime);
        first = any ? std::min(first, start) : start;
        last = any ? std::max(last, end) : end;
        any = true;
    }
    // Rounds outwards to whole hours: 430 to 1330 becomes 420 to 1380.
    first = std::floor(first / MinutesPerHour) * MinutesPerHour;
    last = std::ceil(last / MinutesPerHour) * MinutesPerHour;
    // At least an hour long, even with no crews, because callers divide by the length.
    return {first, std::max(last, first + MinutesPerHour)};
}

void addStaleBand(ChartPicture& picture, const Rect& area, const TextMeasure& measure)
{
    // The veil goes in first, so that the band and its text come after it and lie on top.
    picture.shapes.push_back(ChartBox{area, ChartRole::StaleVeil});
    const Rect band{area.left, area.top, area.width, std::round(measure.height) + 8}; // whole pixels, 4 above and below
    picture.shapes.push_back(ChartBox{band, ChartRole::StaleBand});
    picture.shapes.push_back(ChartText{band, StaleResultsText, ChartRole::StaleText, Across::Centre, Down::Centre});
}

} // namespace

std::string rotationText(const RotationData& data)
{
    std::vector<std::string> lines;
    for (const planner::Crew& crew : data.crews)
        lines.push_back(planner::crewText(data.departures, crew));
    if (!data.total.empty())
        lines.push_back(TotalCaption + data.total);
    std::string text;
    // The newline is added only once there is text before it, so none leads or trails.
    for (const std::string& line : lines)
        text.append(text.empty() ? "" : "\n").append(line);
    return text;
}

std::string rotationTable(const RotationData& data)
{
    std::string table = "Экипаж из\tПервый рейс\tОбратный рейс\tОжидание, мин\n";
    for (const planner::Crew& crew : data.crews) {
        const planner::Flight mexico{pairing::Direction::MexicoAcapulco, crew.pair.ma};
        const planner::Flight acapulco{pairing::Direction::AcapulcoMexico, crew.pair.am};
        // The base decides the order: a crew leaves its own city first, so the pair's ma flight
        // comes second for one based in Acapulco.
        const planner::Flight& first = crew.basedInMexico ? mexico : acapulco;
        const planner::Flight& second = crew.basedInMexico ? acapulco : mexico;
        table += std::string(crew.basedInMexico ? "Мехико" : "Аккапулько") + '\t' + planner::flightLabel(data.departures, first) +
                 '\t' + planner::flightLabel(data.departures, second) + '\t' + std::to_string(crew.wait) + '\n';
    }
    return table;
}

std::vector<CrewBars> rotationBars(const RotationData& data, const Rect& plot)
{
    std::vector<CrewBars> bars;
    // Returns before the row height is divided by the number of crews.
    if (data.crews.empty())
        return bars;
    const auto [start, end] = timeSpan(data);
    const double perMinute = plot.width / (end - start);
    const double rowHeight = plot.height / static_cast<double>(data.crews.size());
    const auto x = [&](double minute) { return plot.left + (minute - start) * perMinute; };
    for (std::size_t i = 0; i < data.crews.size(); ++i) {
        const planner::CrewTimes times = planner::crewTimes(data.departures, data.crews[i]);
        // A bar fills the middle 60% of its row: with rows 25 high, row 1 spans 30 to 45 below the
        // plot's top, which leaves 10 between crews.
        const double top = plot.top + rowHeight * (static_cast<double>(i) + 0.2);
        const double bottom = top + rowHeight * 0.6;
        const double first = static_cast<double>(times.first);
        const double free = first + pairing::FlightTime;
        const double second = static_cast<double>(times.second);
        // Neighbouring bars share an edge, at the first landing and at the second departure, so
        // the wait bar covers exactly the time on the ground.
        bars.push_back({spanning({x(first), top}, {x(free), bottom}), spanning({x(free), top}, {x(second), bottom}),
                        spanning({x(second), top}, {x(second + pairing::FlightTime), bottom})});
    }
    return bars;
}

int crewAt(const Rect& area, const TextMeasure& measure, const RotationData& data, Point point)
{
    if (data.crews.empty())
        return -1;
    const std::vector<CrewBars> bars = rotationBars(data, frameOf(area, measure, data).plot);
    // Rows don't overlap, so the first bar hit settles the crew; the gaps between rows and the
    // label column give -1.
    for (std::size_t i = 0; i < bars.size(); ++i)
        for (const Rect& bar : {bars[i].firstFlight, bars[i].wait, bars[i].secondFlight})
            if (bar.contains(point))
                return static_cast<int>(i);
    return -1;
}

ChartPicture rotationPicture(const Rect& area, const TextMeasure& measure, const RotationData& data, bool stale)
{
    ChartPicture picture;
    auto& shapes = picture.shapes;
    shapes.push_back(ChartBox{area, ChartRole::Paper});
    if (data.crews.empty()) {
        shapes.push_back(ChartText{area, NoRotationText, ChartRole::Ink, Across::Centre, Down::Centre});
        if (stale)
            addStaleBand(picture, area, measure);
        return picture;
    }
    const Frame frame = frameOf(area, measure, data);
    const double line = measure.height;
    // A text whose baseline stands at `y`, from `x` on, drawn whole.
    const auto atBaseline = [&](double x, double y, std::string text) {
        const double width = measure.width(text);
        return ChartText{{x, y - measure.ascent, width, line}, std::move(text), ChartRole::Ink, Across::Left, Down::Top, true};
    };

    // Legend.
    double legendX = frame.legend.left;
    for (const auto& [role, caption] : {std::pair{ChartRole::MexicoFlight, "Экипаж из Мехико"}, std::pair{ChartRole::AcapulcoFlight, "Экипаж из Аккапулько"}}) {
        const Rect swatch{legendX, frame.legend.top + 2, frame.legend.height - 4, frame.legend.height - 4};
        shapes.push_back(ChartBox{swatch, role});
        ChartText text = atBaseline(swatch.right() + 4, frame.legend.top + measure.ascent, caption);
        legendX = swatch.right() + 4 + text.box.width + 16;
        shapes.push_back(std::move(text));
    }
    shapes.push_back(atBaseline(legendX, frame.legend.top + measure.ascent, "(светлее — ожидание, мин)"));

    // Hour grid: a line at each step, a stronger one at midnight, the hour of the day above.
    const auto [start, end] = timeSpan(data);
    // The same span and width as rotationBars() uses, so that the grid lines agree with the bars.
    const double perMinute = frame.plot.width / (end - start);
    const double minGap = measure.width("00") + 10;
    int stepHours = 1;
    // Takes the smallest step that keeps lines minGap apart, assigning before the test so that 168
    // stays if none does. At 0.1 pixels a minute and a gap of 22, steps 1 to 3 give 6, 12 and 18,
    // and 4 is chosen with 24. Steps up to 24 divide a day and longer ones are whole days, so the
    // labels repeat daily.
    for (int step : {1, 2, 3, 4, 6, 12, 24, 48, 96, 168})
        if ((stepHours = step) * MinutesPerHour * perMinute >= minGap)
            break;
    // The first multiple of the step within the axis: from hour 7 with step 4 it is 8, then 12 and
    // 16.
    const double firstHour = std::ceil(start / MinutesPerHour / stepHours) * stepHours;
    for (double hour = firstHour; hour * MinutesPerHour <= end; hour += stepHours) {
        const double x = frame.plot.left + (hour * MinutesPerHour - start) * perMinute;
        // fmod keeps the sign of its first argument, so 24 is added to bring hours before 0 into
        // range: -2 becomes 22, and 26 becomes 2.
        const double ofDay = std::fmod(std::fmod(hour, 24) + 24, 24);
        shapes.push_back(ChartLine{{x, frame.plot.top}, {x, frame.plot.bottom()}, ofDay == 0 ? ChartRole::MidnightLine : ChartRole::HourLine});
        const std::string label = std::to_string(static_cast<long long>(ofDay));
        shapes.push_back(atBaseline(x - measure.width(label) / 2, frame.plot.top - 4, label));
    }
    // The axis's unit, left of the hour labels.
    shapes.push_back(ChartText{{area.left + 8, frame.plot.top - 4 - measure.ascent, frame.labelWidth - 8, line}, "ч", ChartRole::Ink, Across::Right});

    // One row per crew.
    const std::vector<CrewBars> bars = rotationBars(data, frame.plot);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const planner::Crew& flown = data.crews[i];
        const ChartRole flight = flown.basedInMexico ? ChartRole::MexicoFlight : ChartRole::AcapulcoFlight;
        const CrewBars& crew = bars[i];
        // The three bars share top and height, so the wait bar's serve to centre the label on the
        // row.
        shapes.push_back(ChartText{{area.left + 8, crew.wait.top, frame.labelWidth - 8, crew.wait.height}, crewLabel(data, flown),
                                   ChartRole::Ink, Across::Left, Down::Centre});
        shapes.push_back(ChartBox{crew.firstFlight, flight});
        shapes.push_back(ChartBox{crew.wait, flown.basedInMexico ? ChartRole::MexicoWait : ChartRole::AcapulcoWait});
        shapes.push_back(ChartBox{crew.secondFlight, flight});
        const std::string wait = std::to_string(flown.wait);
        // A number that doesn't fit its wait bar with 4 to spare is left out rather than run over
        // the flights.
        if (measure.width(wait) + 4 <= crew.wait.width)
            shapes.push_back(ChartText{crew.wait, wait, ChartRole::Ink, Across::Centre, Down::Centre});
    }

    shapes.push_back(ChartText{frame.total, TotalCaption + data.total, ChartRole::Ink, Across::Left, Down::Centre});
    if (stale)
        addStaleBand(picture, area, measure);
    return picture;
}

std::string rotationFileName(std::string_view timetableStem)
{
    return pictureFileName(timetableStem, "график");
}

} // namespace windowlogic
