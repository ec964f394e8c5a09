#pragma once

// The JSON objects the command line writes: results of a run, and errors. Both carry the batch
// line's number and "id" when they answer one.

#include "Errors.h"

#include "pairing/StartRun.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace cli {

inline constexpr int SchemaVersion = 1;

// Which input a result or an error answers: a batch line's number (0 for a single run) and the
// "id" it carried, if any.
struct Answering {
    std::int64_t line = 0;
    const nlohmann::json* id = nullptr;
};

// Appends the results of a completed run of `typed` to `out` as one compact JSON object, keys
// in alphabetical order: bestPairing, bestTotal, columns, crews, departuresAM, departuresMA,
// diagonal, firstColumn, flightCount, id, line, pairs, schemaVersion, smallestTotal, total,
// waitMatrix. Written directly rather than through a JSON tree: a batch writes one per
// timetable, and the tree would cost more than the run. Every text in it is the program's own
// or a cell that reads as hours (digits, signs, separators), so only "id" needs escaping.
// O(n^2).
void appendResultJson(std::string& out, const pairing::RunState& state, const pairing::RunSummary& summary,
                      const pairing::TypedTimetable& typed, Answering answering = {});

// Appends {"code": ..., "error": why, "line": n, "id": ...} ("line" and "id" only when given),
// with "cell" naming the first invalid cell of a refused timetable: its timetable ("ma" or
// "am"), its column from 0, its flight ("am2", counted from 1) and the reason.
void appendErrorJson(std::string& out, ErrorCode code, const std::string& why, Answering answering = {},
                     const pairing::InvalidTimetable* invalid = nullptr);

// "ma3", "am1": a flight by its timetable and its column counted from 1.
std::string flightName(pairing::Direction timetable, int column);

} // namespace cli
