#pragma once

// The keys of a timetable cell, as in a spreadsheet: a cell reached by Tab or an arrow shows its
// text selected, and typing replaces it; so does one clicked once, focused or not. F2 or a second
// click edits it in place, where the arrows move the caret.
// Otherwise Left and Right go to the cell before or after. Enter or Tab commits an edit, and
// Escape puts back the text the edit began with. A cell wider than its column shows the start
// of its text once left. Paste in any form (Ctrl+V, Shift+Insert, the
// context menu) goes to the window, which pastes by the timetables' rule.

#include <windows.h>

namespace win32 {

// What a cell tells its window, as WM_COMMAND with the cell's id and one of these codes.
enum CellNotification : WORD {
    CellCommitted = 0x4000, // an edit was finished with Enter
    CellPasted,             // paste was asked for; the window reads the clipboard
    CellPrevious,           // Left at the start: go to the cell before
    CellNext,               // Right at the end: go to the cell after
};

// Gives the edit box `cell` those keys.
void attachCellKeys(HWND cell);

} // namespace win32
