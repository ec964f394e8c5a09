#pragma once

#include "pairing/MemoryWindow.h"
#include "pairing/StartRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// A timetable as a script gives it: the cells of each direction (missing ones are blank) and
// the count, which defaults to the number of Mexico City cells.
struct TimetableCells {
    std::vector<std::string> ma;
    std::vector<std::string> am;
    std::optional<int> count;
};

// Fills the in-memory window's timetable rows and count from `cells`, blanking every other cell
// of the rows, so one window serves any number of runs. Precondition: the count, if any, is
// 2..15 and neither list is longer than 15 cells.
void enterTimetable(pairing::MemoryWindow& window, const TimetableCells& cells);

// Appends the results of a completed run to `out` as one compact JSON object, keys in
// alphabetical order: what --json prints, and with `lineNumber` (when positive) a batch line.
// Written directly rather than through a JSON tree: a batch writes one per timetable, and the
// tree would cost more than the run. Every text in it is the program's own (digits, letters,
// the total line), so nothing needs escaping.
void appendResultJson(std::string& out, const pairing::RunState& state, const pairing::RunSummary& summary,
                      std::int64_t lineNumber = 0);

// The invalid-timetable message as a line of output, without its trailing space.
std::string invalidTimetableMessage();

// A cell of a grid without the padding blank cells have.
std::string trimmedCell(const pairing::TextGrid& grid, int col, int row);

} // namespace cli
