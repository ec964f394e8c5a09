#pragma once

#include "pairing/MemoryWindow.h"
#include "pairing/StartRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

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
