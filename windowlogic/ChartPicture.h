#pragma once

// A chart as the shapes a window paints: lines, rectangles, step lines and texts in boxes, each
// with a colour named by its role. The rule curves and the rotation chart are laid out into one
// of these once; the Qt window paints it with QPainter, the Windows window with GDI.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace windowlogic {

struct Point {
    double x = 0;
    double y = 0;
};

// A rectangle by its top left corner and size; right() and bottom() are left + width and
// top + height, as the toolkits' floating rectangles count them.
struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    Point centre() const { return {left + width / 2, top + height / 2}; }
    // Whether `point` lies within or on the edge. O(1).
    bool contains(Point point) const { return point.x >= left && point.x <= right() && point.y >= top && point.y <= bottom(); }
    // Whether the two share some area (edges that only touch do not). O(1).
    bool intersects(const Rect& other) const
    {
        return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
    }
};
// The rectangle from `topLeft` to `bottomRight`.
inline Rect spanning(Point topLeft, Point bottomRight)
{
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// What a shape is for; colourOf says its colour, the same in both windows.
enum class ChartRole {
    Paper,          // the chart's background
    Ink,            // texts and ticks
    Frame,          // the plot's frame and its "no pairing" note
    Rule,           // a light line across the plot at a labelled total
    HourLine,       // the rotation chart's hour lines
    MidnightLine,   // and its stronger line at midnight
    Curve,          // a rule curve's bars and steps
    Mark,           // the marked value of a rule curve
    MexicoFlight,   // a flight of a crew based in Mexico City
    MexicoWait,     // and its wait
    AcapulcoFlight, // the same for a crew based in Acapulco
    AcapulcoWait,
    StaleVeil,      // laid over a chart of an earlier timetable
    StaleBand,      // the band that says so across its top
    StaleText,
};

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255; // 255 opaque
};
// The colour of `role`. O(1).
Rgba colourOf(ChartRole role);

struct ChartLine {
    Point from;
    Point to;
    ChartRole role = ChartRole::Ink;
    double width = 1;
    bool dashed = false;
};

// A rectangle filled with its role's colour, or only its outline drawn one pixel wide.
struct ChartBox {
    Rect box;
    ChartRole role = ChartRole::Ink;
    bool filled = true;
};

// Connected lines: each run is one stroke through its points, the runs drawn as one shape.
struct ChartPath {
    std::vector<std::vector<Point>> runs;
    ChartRole role = ChartRole::Curve;
    double width = 1;
};

enum class Across { Left, Centre, Right };
enum class Down { Top, Centre };

// One line of text placed in `box` as `across` and `down` say; cut at the box's edges unless
// `overflows`.
struct ChartText {
    Rect box;
    std::string text; // UTF-8
    ChartRole role = ChartRole::Ink;
    Across across = Across::Left;
    Down down = Down::Top;
    bool overflows = false;
};

using ChartShape = std::variant<ChartLine, ChartBox, ChartPath, ChartText>;

// The shapes in the order they are painted, later over earlier. Shapes from `smoothFrom` on are
// painted smoothed (antialiased) where the toolkit can; those before as the painter is set.
struct ChartPicture {
    std::vector<ChartShape> shapes;
    std::size_t smoothFrom = SIZE_MAX;
};

// How wide texts are in the font a window paints its charts with, and how tall a line is.
struct TextMeasure {
    std::function<double(std::string_view)> width; // of one line of UTF-8 text
    double height = 0;                             // a line, ascent and descent
    double ascent = 0;                             // from a line's top to its baseline
};

// Round values from `low` to `high` for an axis's labels: the finest step of 1, 2 or 5 times a
// power of ten (at least 1, for values are whole minutes and counts) that gives at most
// max(`most`, 1) of them, the first the smallest multiple of the step not below `low`.
// Precondition: low <= high (asserted). O(result + log(high - low)).
std::vector<double> roundTicks(double low, double high, int most);

// `text` broken at spaces into lines no wider than `width` by `measure`, each as long as fits; a
// word wider than `width` stands on its own line. At least one line. O(length^2) measured.
std::vector<std::string> wrappedLines(const std::string& text, double width, const TextMeasure& measure);

// Lines of text stand a whole number of pixels apart, so that each sits on the pixel grid as the
// first does: the line's height rounded up. O(1).
double lineStep(const TextMeasure& measure);
// The height of `lines` lines so stacked (at least one line's). O(1).
double stackedHeight(std::size_t lines, const TextMeasure& measure);

// A whole number as a label says it: "1500", "-200". O(1).
std::string wholeText(double value);

} // namespace windowlogic

namespace windowlogic {

// The name Save as proposes for a chart's picture: "<timetable>-<word>.png" beside a timetable
// file whose name without its extension is `timetableStem`, else "расписание-<word>.png".
// O(length).
std::string pictureFileName(std::string_view timetableStem, std::string_view word);

} // namespace windowlogic

namespace windowlogic {

// What the charts' commands are called, and the Save dialog's title.
inline constexpr const char* CopyValuesCaption = "Копировать значения";
inline constexpr const char* SavePngCaption = "Сохранить как PNG…";
inline constexpr const char* SaveChartTitle = "Сохранить график";
inline constexpr const char* PngFilesName = "Изображение PNG";

// Why a picture was not saved: "Не удалось сохранить «path»: why". O(length).
std::string pictureNotSaved(std::string_view path, std::string_view why);

} // namespace windowlogic
