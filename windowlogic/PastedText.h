#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace windowlogic {

// Pasted text as rows of values, the way a spreadsheet or a typed line gives them: with a tab
// anywhere, every line is a row and tabs part its values (empty fields kept, so blanks land in
// place); else several lines are one row, a value per line (a spreadsheet's column); else one
// line is one row of values parted by spaces. Carriage returns are dropped and a last line
// break ends the text. Empty text gives no rows. O(size of text).
std::vector<std::vector<std::string>> pastedRows(std::string_view text);

// Where a paste into a timetable goes, from the current column `firstColumn` (0-based) of a
// row of `columns` cells. One row fills the timetable pasted into; two or more fill the
// Mexico City -> Acapulco row from the first and the Acapulco -> Mexico City row from the
// second, whichever timetable they were pasted into.
struct PastePlan {
    // Each cut to the room from firstColumn on, an empty value as a blank cell, a value longer
    // than a cell holds cut as cellText() cuts it.
    std::vector<std::vector<std::string>> rows;
    int firstColumn = 0;
    int linesLeftOut = 0;  // lines past the second of a block
    int valuesLeftOut = 0; // values past the last column
    int valuesCut = 0;     // values cut to MaxCellCodePoints
    bool block() const { return rows.size() == 2; }
};
// Precondition: 0 <= firstColumn < columns. O(size of rows).
PastePlan planPaste(std::vector<std::vector<std::string>> rows, int firstColumn, int columns);

// What a paste left out, for the status bar ("Вставлено не всё: не поместились 1 строка сверх
// двух и 3 значения за последним рейсом; обрезано до 64 знаков: 1 значение"); empty when it left
// out nothing.
std::string leftOutText(const PastePlan& plan);

} // namespace windowlogic
