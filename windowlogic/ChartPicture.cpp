/*
 * Gives the figures and texts a chart is laid out from, apart from any painting. Layout code
 * passes the TextMeasure of its own font, so wrappedLines and stackedHeight answer in that font's
 * units. Colours are looked up by role when a shape is painted. Nothing here keeps state, so the
 * functions can be called in any order.
 */
#include "ChartPicture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace windowlogic {

Rgba colourOf(ChartRole role)
{
    switch (role) {
    case ChartRole::Paper: return {0xFF, 0xFF, 0xFF};
    case ChartRole::Ink: return {0x00, 0x00, 0x00};
    case ChartRole::Frame: return {0x80, 0x80, 0x80};
    case ChartRole::Rule: return {0xE0, 0xE0, 0xE0};
    case ChartRole::HourLine: return {0xDD, 0xDD, 0xDD};
    case ChartRole::MidnightLine: return {0x70, 0x70, 0x70};
    case ChartRole::Curve:
    case ChartRole::MexicoFlight: return {0x1F, 0x6F, 0xB4};
    case ChartRole::Mark: return {0xC0, 0x60, 0x00};
    case ChartRole::MexicoWait: return {0xA9, 0xCB, 0xEA};
    case ChartRole::AcapulcoFlight: return {0xC8, 0x6A, 0x16};
    case ChartRole::AcapulcoWait: return {0xF4, 0xCB, 0x9C};
    // The one role with an alpha of its own: at 150 of 255 the chart beneath stays visible.
    case ChartRole::StaleVeil: return {0xFF, 0xFF, 0xFF, 150};
    case ChartRole::StaleBand: return {0xF2, 0xF2, 0xF2};
    case ChartRole::StaleText: return {0x60, 0x60, 0x60};
    }
    return {};
}

std::vector<double> roundTicks(double low, double high, int most)
{
    assert(low <= high);
    // Steps run 1, 2, 5, 10, 20 and so on, and the first that gives few enough ticks wins. From
    // -130 to 500 with `most` 5, step 100 gives 7 ticks and step 200 gives 0, 200, 400.
    for (double power = 1;; power *= 10)
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = power * factor;
            const double first = std::ceil(low / step) * step;
            // The 1e-9 keeps a last tick whose quotient rounds to just under a whole number. The
            // count is 0 when no multiple lies in the range, and the list is then empty.
            const int count = static_cast<int>(std::floor((high - first) / step + 1e-9)) + 1;
            if (count <= std::max(most, 1)) {
                std::vector<double> ticks;
                for (int i = 0; i < count; ++i)
                    ticks.push_back(first + i * step);
                return ticks;
            }
        }
}

std::vector<std::string> wrappedLines(const std::string& text, double width, const TextMeasure& measure)
{
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        if (word.empty())
            continue;
        // Taken afresh for each word, since push_back may move the lines.
        std::string& line = lines.back();
        // An empty line takes its word unmeasured, so a too wide first word leaves no blank line
        // above it.
        if (line.empty() || measure.width(line + ' ' + word) <= width)
            line += (line.empty() ? "" : " ") + word;
        else
            lines.push_back(word);
    }
    return lines;
}

double lineStep(const TextMeasure& measure)
{
    return std::ceil(measure.height);
}

double stackedHeight(std::size_t lines, const TextMeasure& measure)
{
    // The maximum comes before the subtraction because an unsigned 0 - 1 would wrap. Three lines
    // of height 14.4 take 2 * 15 + 14.4 = 44.4.
    return lineStep(measure) * static_cast<double>(std::max<std::size_t>(lines, 1) - 1) + measure.height;
}

std::string wholeText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace windowlogic

namespace windowlogic {

std::string pictureFileName(std::string_view timetableStem, std::string_view word)
{
    return (timetableStem.empty() ? std::string("расписание") : std::string(timetableStem)) + '-' + std::string(word) + ".png";
}

} // namespace windowlogic

namespace windowlogic {

std::string pictureNotSaved(std::string_view path, std::string_view why)
{
    return "Не удалось сохранить «" + std::string(path) + "»: " + std::string(why);
}

} // namespace windowlogic
