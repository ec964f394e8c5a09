#pragma once

// What a window cell may hold, and what the windows say when a text had to be cut to fit or a
// file holds rules the window does not show.

#include "pairing/TypedTimetable.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace windowlogic {

// The most code points a window cell holds, however its text arrives (typed, pasted, opened):
// no number of hours needs more, and an edit box a few characters wide slows down with the
// square of its text's length. The command line reads files' cells whole.
inline constexpr std::size_t MaxCellCodePoints = 64;

// `text` (UTF-8) as a window cell holds it: within MaxCellCodePoints code points it is kept
// whole; longer, it is its first MaxCellCodePoints - 1 code points and "…", which no number of
// hours contains, so that a cut cell is refused by Start as the whole text would have been.
// Sets `*cut` to whether it was cut. Looks at no more than the first MaxCellCodePoints + 1
// code points: O(MaxCellCodePoints).
std::string cellText(std::string_view text, bool* cut = nullptr);

// A cell's text as its editor leaves it: an empty text is the blank cell (as Delete leaves one),
// anything else as typed. O(1) beyond the copy.
std::string editedCell(std::string text);

// Cuts every cell of `typed` by cellText; the number of cells cut. O(cells).
int cutCells(pairing::TypedTimetable& typed);

// What a cut left, for the status bar: "Длинные ячейки обрезаны до 64 знаков: 2 ячейки";
// empty for none.
std::string cutCellsText(int cells);

// The planner's rules of a timetable and how the matrix draws them, for the status bar: "В
// расписании правила планировщика (1 закреплённая пара, 2 запрещённые пары): на матрице
// закреплённые пары в рамке, запрещённые перечёркнуты"; empty when there are none. O(1).
std::string timetableRulesText(const pairing::TypedTimetable& typed);

} // namespace windowlogic
