/*
 * Fills the grids with headings and a built-in timetable, writing hours with the caller's decimal
 * separator. Labelling blanks the time row, so it must run before the default times are loaded or
 * it would wipe them.
 */
#include "DefaultTimetable.h"

#include <array>
#include <cassert>
#include <charconv>

namespace pairing {
namespace {

constexpr int DefaultFlightCount = 5;
constexpr std::array<float, DefaultFlightCount> DefaultMA{6, 7.5, 11.5, 19, 24.5};
constexpr std::array<float, DefaultFlightCount> DefaultAM{5.5, 9, 15, 18.5, 24};

} // namespace

void labelGrids(TextGrid& GridMA, TextGrid& GridAM, TextGrid& GridRez)
{
    // Column 25 gets 'z'; one more would run past the letters.
    assert(GridAM.colCount() <= 26);
    for (int col = 0; col < GridMA.colCount(); ++col) {
        GridMA.setCell(col, 0, std::to_string(col + 1));
        GridMA.setCell(col, 1, BlankCell);
        GridAM.setCell(col, 0, std::string(1, static_cast<char>('a' + col)));
        GridAM.setCell(col, 1, BlankCell);
    }
    GridRez.setCell(0, 0, "Отпр");
    GridRez.setCell(1, 0, "Возвр");
}

void loadDefaultTimetable(TextField& EditKol, TextGrid& GridMA, TextGrid& GridAM,
                          std::string_view decimalSeparator)
{
    EditKol.setText(std::to_string(DefaultFlightCount));
    for (int i = 0; i < DefaultFlightCount; ++i) {
        GridMA.setCell(i, 1, formatHours(DefaultMA[i], decimalSeparator));
        GridAM.setCell(i, 1, formatHours(DefaultAM[i], decimalSeparator));
    }
}

std::string formatHours(float hours, std::string_view decimalSeparator)
{
    // A float's shortest text needs at most 15 characters, as in -1.17549435e-38, so the
    // conversion cannot run out of room.
    std::array<char, 32> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), hours,
                                       std::chars_format::general);
    std::string text(buffer.data(), written.ptr);
    // to_chars writes a point whatever the locale; whole hours such as 19 have none and stay
    // unchanged.
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

} // namespace pairing
