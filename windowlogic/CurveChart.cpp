/*
 * Turns planner totals into chart data, and that data into words, tab-separated text, a picture
 * and tooltips. crewsPerBaseCurve and restCurve fill a CurveData, which the other functions read
 * without changing it. frameOf divides the area for both layOutCurve and curveTip, so the tooltip
 * names the value drawn under the pointer. curvePicture takes its positions from layOutCurve,
 * which sets the scales before it calls x and y. Where a step ends is not stored but worked out
 * from the next point, or from lastX for the last one.
 */
#include "CurveChart.h"

#include "pairing/WaitMatrices.h"

#include <algorithm>
#include <cassert>

namespace windowlogic {

namespace {

constexpr const char* NoPairing = "нет сочетания";

// The title, the plot and the band of the values' labels within `area`.
struct Frame {
    Rect title;
    std::vector<std::string> titleLines;
    Rect plot;
    Rect axis;
};

Frame frameOf(const Rect& area, const TextMeasure& measure, const std::string& title)
{
    const double line = measure.height;
    // Room for a total of six digits and a gap, left of the plot.
    const double left = measure.width("000000") + 6;
    Frame frame;
    // As many lines as the title wraps to, and half a line below it for the top value's label.
    frame.titleLines = wrappedLines(title, area.width, measure);
    frame.title = {area.left, area.top, area.width, stackedHeight(frame.titleLines.size(), measure)};
    const double top = frame.title.bottom() + line / 2 + 4;
    // The plot leaves two lines and 4 units for the axis band, but keeps one line of height at
    // least: in an area too low for all parts it runs past the bottom rather than shrink to
    // nothing.
    frame.plot = {area.left + left, top, area.width - left - 8, std::max(line, area.bottom() - 2 * line - 4 - top)};
    frame.axis = {area.left, frame.plot.bottom() + 2, area.width, 2 * line};
    return frame;
}

std::string minutesText(const std::optional<std::int64_t>& total)
{
    return total ? std::to_string(*total) + " мин" : NoPairing;
}

} // namespace

std::optional<std::int64_t> CurveData::totalAt(int x) const
{
    std::optional<std::int64_t> total;
    // Points stand in increasing x, so the last one that passes wins, and one without a total
    // clears the value before it. With 750 at 1 and nothing at 61, x = 60 gives 750, while x = 61
    // and x = 0 give nothing.
    for (const Point& point : points)
        if (point.x <= x)
            total = point.total;
    return total;
}

CurveData crewsPerBaseCurve(const planner::CrewsPerBase& crews)
{
    assert(!crews.totals.empty());
    // Totals are indexed by the number of crews, so n + 1 of them cover 0..n; an empty list would
    // make n equal -1.
    const int n = static_cast<int>(crews.totals.size()) - 1;
    CurveData curve{"Ожидание по числу экипажей из Мехико, мин", "экипажей в Мехико", true, {}, n, crews.shown, "Start", "экипажи"};
    for (int k = 0; k <= n; ++k)
        curve.points.push_back({k, crews.totals[static_cast<std::size_t>(k)]});
    return curve;
}

CurveData restCurve(const std::vector<planner::RestPoint>& rest)
{
    CurveData curve{"Ожидание по минимальной стоянке, мин", "стоянка не короче, мин", false, {}, planner::RestSweepHigh,
                    pairing::MinLayover, "в силе", "стоянка"};
    for (const planner::RestPoint& point : rest)
        curve.points.push_back({point.minLayover, point.total});
    return curve;
}

std::string curveDescription(const CurveData& data)
{
    std::string text = data.title + " (" + data.axis + ") — ";
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const CurveData::Point& point = data.points[i];
        // A step ends one before the next begins: points at 1 and 61 give "1–60". A step of a
        // single value is written as one number, like a bar.
        const int to = i + 1 < data.points.size() ? data.points[i + 1].x - 1 : data.lastX;
        text += i ? "; " : "";
        text += std::to_string(point.x);
        if (!data.bars && to != point.x)
            text += "–" + std::to_string(to);
        text += ": " + minutesText(point.total);
    }
    if (data.marked)
        text += ". Отмечено: " + std::to_string(*data.marked) + " (" + data.markCaption + ")";
    return text;
}

std::string curveTable(const CurveData& data)
{
    std::string table = data.bars ? data.axis + '\t' + data.title + '\n' : data.axis + "\tпо\t" + data.title + '\n';
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const CurveData::Point& point = data.points[i];
        table += std::to_string(point.x) + '\t';
        // Rows must match the header: two cells for bars, three for steps, where the end is
        // written even if it equals the start.
        if (!data.bars)
            table += std::to_string(i + 1 < data.points.size() ? data.points[i + 1].x - 1 : data.lastX) + '\t';
        table += (point.total ? std::to_string(*point.total) : std::string()) + '\n';
    }
    return table;
}

CurveLayout layOutCurve(const Rect& area, const TextMeasure& measure, const CurveData& data)
{
    const Frame frame = frameOf(area, measure, data.title);
    CurveLayout layout;
    layout.title = frame.title;
    layout.titleLines = frame.titleLines;
    layout.plot = frame.plot;
    layout.axis = frame.axis;
    for (const CurveData::Point& point : data.points)
        if (point.total) {
            // The same points set both extremes, so later tests of least vouch for most as well.
            layout.least = layout.least ? std::min(*layout.least, *point.total) : *point.total;
            layout.most = layout.most ? std::max(*layout.most, *point.total) : *point.total;
        }
    if (data.points.empty() || !layout.least)
        return layout;
    // The lowest total sits a little above the bottom, so that its bar or step still shows.
    const double span = std::max<double>(static_cast<double>(*layout.most - *layout.least), 1.0);
    // Totals from 2010 to 2310 give a span of 300 and a floor of 1965. When all are equal, the
    // span of 1 keeps the floor below most, so y() does not divide by zero.
    layout.floor = static_cast<double>(*layout.least) - span * 0.15;
    layout.firstX = data.points.front().x;
    layout.valueCount = data.lastX - layout.firstX + 1;

    // The totals axis: round values, a line of text apart at least.
    const double line = measure.height;
    const int rowsOfLabels = std::max(2, static_cast<int>(frame.plot.height / (2 * line)));
    for (const double tick : roundTicks(layout.floor, static_cast<double>(*layout.most), rowsOfLabels))
        layout.totalLabels.push_back({{area.left, layout.y(tick) - line / 2, frame.plot.left - area.left - 4, line}, wholeText(tick)});
    // The values along the bottom: each bar where the labels fit, else every second or fifth; a
    // step chart at round values.
    if (data.bars) {
        const double slotWidth = frame.plot.width / layout.valueCount;
        const double labelWidth = measure.width(std::to_string(data.lastX)) + 4;
        // With labels 20 wide, slots of 20 get a label each, slots of 12 every second one (24 is
        // enough), slots of 8 every fifth. Five is the last resort and is not checked for fit.
        const int every = slotWidth >= labelWidth ? 1 : 2 * slotWidth >= labelWidth ? 2 : 5;
        for (const CurveData::Point& point : data.points)
            if (point.x % every == 0)
                layout.valueLabels.push_back(
                    {{layout.x(point.x + 0.5) - labelWidth / 2, frame.axis.top, labelWidth, line}, std::to_string(point.x)});
    } else {
        const double labelWidth = measure.width(std::to_string(data.lastX)) + 12;
        const int columnsOfLabels = std::max(2, static_cast<int>(frame.plot.width / (1.5 * labelWidth)));
        // Labels are centred on the left edge of the value's slot, where a step starts, not on its
        // middle as for bars.
        for (const double tick : roundTicks(layout.firstX, data.lastX, columnsOfLabels))
            layout.valueLabels.push_back({{layout.x(tick) - labelWidth / 2, frame.axis.top + 2, labelWidth, line}, wholeText(tick)});
    }
    return layout;
}

ChartPicture curvePicture(const Rect& area, const TextMeasure& measure, const CurveData& data)
{
    const CurveLayout layout = layOutCurve(area, measure, data);
    const Rect& plot = layout.plot;
    const double line = measure.height;
    ChartPicture picture;
    auto& shapes = picture.shapes;
    shapes.push_back(ChartBox{area, ChartRole::Paper});
    for (std::size_t i = 0; i < layout.titleLines.size(); ++i)
        shapes.push_back(ChartText{{layout.title.left, layout.title.top + lineStep(measure) * static_cast<double>(i), layout.title.width, line},
                                   layout.titleLines[i]});
    shapes.push_back(ChartBox{plot, ChartRole::Frame, false});
    // Without a total there is no scale, and y() would read an empty most.
    if (!layout.least) {
        shapes.push_back(ChartText{plot, NoPairing, ChartRole::Frame, Across::Centre, Down::Centre});
        return picture;
    }
    for (const auto& [box, text] : layout.totalLabels) {
        const double y = box.centre().y;
        shapes.push_back(ChartLine{{plot.left + 1, y}, {plot.right() - 1, y}, ChartRole::Rule});
        shapes.push_back(ChartText{box, text, ChartRole::Ink, Across::Right, Down::Centre});
    }
    for (const auto& [box, text] : layout.valueLabels) {
        const double x = box.centre().x;
        shapes.push_back(ChartLine{{x, plot.bottom()}, {x, plot.bottom() + 3}});
        shapes.push_back(ChartText{box, text, ChartRole::Ink, Across::Centre, Down::Centre});
    }

    // Smoothing starts at this index, so the frame, rules and ticks have to be added before it and
    // the curve after it.
    picture.smoothFrom = shapes.size();
    const auto y = [&](std::int64_t total) { return layout.y(static_cast<double>(total)); };
    const auto x = [&](double value) { return layout.x(value); };
    if (data.bars) {
        for (const CurveData::Point& point : data.points) {
            const Rect slot = spanning({x(point.x), plot.top}, {x(point.x + 1), plot.bottom()});
            // The bar takes the middle 60% of its slot. An empty marked equals no x, so then no
            // bar gets the Mark role.
            if (point.total)
                shapes.push_back(ChartBox{spanning({slot.left + slot.width * 0.2, y(*point.total)}, {slot.right() - slot.width * 0.2, slot.bottom()}),
                                          point.x == data.marked ? ChartRole::Mark : ChartRole::Curve});
            else // no pairing splits the crews so
                shapes.push_back(ChartText{{slot.left, slot.bottom() - line, slot.width, line}, "—", ChartRole::Ink, Across::Centre, Down::Centre});
        }
    } else {
        ChartPath path{{}, ChartRole::Curve, 1.5};
        for (std::size_t i = 0; i < data.points.size(); ++i) {
            const CurveData::Point& point = data.points[i];
            // x() gives a value's left edge, so the last step must reach lastX + 1 to fill its
            // slot: with values 1..120, x(121) is plot.right().
            const int end = i + 1 < data.points.size() ? data.points[i + 1].x : data.lastX + 1;
            if (!point.total)
                continue;
            // Each step is a run of its own: a flat stretch, then a riser to the next total if
            // there is one. A point without a total has no run and no riser to it, which leaves a
            // gap in the curve.
            std::vector<Point> run{{x(point.x), y(*point.total)}, {x(end), y(*point.total)}};
            if (i + 1 < data.points.size() && data.points[i + 1].total)
                run.push_back({x(end), y(*data.points[i + 1].total)});
            path.runs.push_back(std::move(run));
        }
        shapes.push_back(std::move(path));
    }
    // covers keeps a mark outside the charted values from being drawn beside the plot. Bars are
    // marked through the middle of the slot, steps at the value's left edge.
    if (data.marked && data.covers(*data.marked)) {
        const double at = x(*data.marked + (data.bars ? 0.5 : 0.0));
        shapes.push_back(ChartLine{{at, plot.top}, {at, plot.bottom()}, ChartRole::Mark, 1, true});
        shapes.push_back(ChartText{{at - 60, plot.top, 120, line}, data.markCaption, ChartRole::Mark, Across::Centre, Down::Centre});
    }
    shapes.push_back(ChartText{{layout.axis.left, layout.axis.top + line, layout.axis.width, line}, data.axis, ChartRole::Ink,
                               Across::Centre, Down::Centre});
    return picture;
}

std::string curveTip(const Rect& area, const TextMeasure& measure, const CurveData& data, Point point)
{
    const Rect plot = frameOf(area, measure, data.title).plot;
    if (data.points.empty() || !plot.contains(point))
        return curveDescription(data);
    const int firstX = data.points.front().x;
    // The inverse of CurveLayout::x, cut to the value whose slot holds the pointer: 85 into a plot
    // 200 wide with values 0..4 is 85 * 5 / 200 = 2.125, so 2.
    const int at = firstX + static_cast<int>((point.x - plot.left) * (data.lastX - firstX + 1) / plot.width);
    return data.axis + ' ' + std::to_string(at) + ": " + minutesText(data.totalAt(at));
}

std::string curveFileName(const CurveData& data, std::string_view timetableStem)
{
    return pictureFileName(timetableStem, data.fileWord);
}

} // namespace windowlogic
