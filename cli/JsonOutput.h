#pragma once

// The JSON objects the command line writes: results of a run, and errors.

#include "pairing/StartRun.h"

#include <cstdint>
#include <string>

namespace cli {

// Appends the results of a completed run to `out` as one compact JSON object, keys in
// alphabetical order: what --json prints, and with `lineNumber` (when positive) a batch line.
// Written directly rather than through a JSON tree: a batch writes one per timetable, and the
// tree would cost more than the run. Every text in it is the program's own (digits, letters,
// the total line), so nothing needs escaping.
void appendResultJson(std::string& out, const pairing::RunState& state, const pairing::RunSummary& summary,
                      std::int64_t lineNumber = 0);

// Appends {"line": n, "error": why} (without "line" when `lineNumber` is 0), with "cell" naming
// the first invalid cell of a refused timetable: its timetable, its column from 0 and the reason.
void appendErrorJson(std::string& out, std::int64_t lineNumber, const std::string& why,
                     const pairing::InvalidTimetable* invalid = nullptr);

} // namespace cli
