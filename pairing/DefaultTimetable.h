#pragma once

#include "Cells.h"

#include <string>
#include <string_view>

namespace pairing {

// Labels the timetable grids (Mexico City flights by number, Acapulco flights by letter), blanks
// their time row, and heads the pairs grid. Precondition: the timetable grids have at most 26
// columns, one letter each.
void labelGrids(TextGrid& GridMA, TextGrid& GridAM, TextGrid& GridRez);

// Writes the built-in five-flight timetable into columns 0..4 and sets the count to 5; the
// columns to the right keep what they hold.
void loadDefaultTimetable(TextField& EditKol, TextGrid& GridMA, TextGrid& GridAM,
                          std::string_view decimalSeparator);

// Hours as the shortest text that reads back as the same single-precision number, with the
// given decimal separator: 6 -> "6", 7.5 -> "7.5" or "7,5".
std::string formatHours(float hours, std::string_view decimalSeparator);

} // namespace pairing
