#pragma once

// The JSON objects the command line writes: results of a run, and errors. Both carry the batch
// line's number and "id" when they answer one.

#include "Errors.h"

#include "pairing/StartRun.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace cli {

inline constexpr int SchemaVersion = 1;

// Which input a result or an error answers: a batch line's number (0 for a single run) and the
// "id" it carried, if any, as the JSON text of its value, written back byte for byte.
struct Answering {
    std::int64_t line = 0;
    std::optional<std::string_view> id = std::nullopt;
};

// The top-level keys of a result object, in the order they are written (alphabetical).
enum class ResultKey {
    BestPairing, BestTotal, Columns, Crews, DeparturesAM, DeparturesMA, Diagonal, FirstColumn, FlightCount, Id,
    Line, Pairs, SchemaVersion, SmallestTotal, Total, WaitMatrix,
};
inline constexpr std::array<std::string_view, 16> ResultKeyNames = {
    "bestPairing", "bestTotal", "columns", "crews", "departuresAM", "departuresMA", "diagonal", "firstColumn",
    "flightCount", "id", "line", "pairs", "schemaVersion", "smallestTotal", "total", "waitMatrix",
};

// Which keys of a result are written: by default all of them. "line", "id" (each when there is
// one) and "schemaVersion" are written whatever is asked.
class ResultFields {
public:
    ResultFields() = default;
    bool has(ResultKey key) const { return (keys_ >> static_cast<unsigned>(key) & 1u) != 0; }

    // Reads a comma-separated list of result keys, such as "bestTotal,pairs"; spaces around a
    // name and empty names between commas are passed over, and a key named twice counts once.
    // Returns the keys, or why the list is refused: it names no key, or a key there is not (the
    // reason then lists the keys there are). O(length of the list).
    static std::variant<ResultFields, std::string> parse(std::string_view list);

private:
    static constexpr std::uint32_t All = (1u << ResultKeyNames.size()) - 1;
    static constexpr std::uint32_t bit(ResultKey key) { return 1u << static_cast<unsigned>(key); }
    std::uint32_t keys_ = All;
};

// Appends the results of a completed run of the cells `ma` and `am` to `out` as one compact JSON object, keys
// in alphabetical order: bestPairing, bestTotal, columns, crews, departuresAM, departuresMA,
// diagonal, firstColumn, flightCount, id, line, pairs, schemaVersion, smallestTotal, total,
// waitMatrix; only those `fields` holds. Only what a written key needs is worked out: the crews,
// the pairs and the total's text are built only when asked. Written directly rather than
// through a JSON tree: a batch writes one per timetable, and the tree would cost more than the
// run. Every text in it is the program's own or a cell that reads as hours (digits, signs,
// separators); "id" is JSON text already. O(n^2 + size of the id).
void appendResultJson(std::string& out, const pairing::RunState& state, const pairing::RunSummary& summary,
                      const pairing::TimetableRowView& ma, const pairing::TimetableRowView& am, Answering answering = {},
                      ResultFields fields = {});

// Appends {"code": ..., "error": why, "line": n, "id": ...} ("line" and "id" only when given),
// with "cell" naming the first invalid cell of a refused timetable: its timetable ("ma" or
// "am"), its column from 0, its flight ("am2", counted from 1) and the reason.
void appendErrorJson(std::string& out, ErrorCode code, const std::string& why, Answering answering = {},
                     const pairing::InvalidTimetable* invalid = nullptr);

// "ma3", "am1": a flight by its timetable and its column counted from 1.
std::string flightName(pairing::Direction timetable, int column);

} // namespace cli
