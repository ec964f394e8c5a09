#pragma once

#include "JsonOutput.h"

#include "pairing/StartRun.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace cli {

// Longest input line a batch reads; the rest of a longer line is skipped, and the line reported.
inline constexpr std::size_t MaxLineBytes = std::size_t{1} << 20;

// Deepest nesting of lists and objects a batch line may have: a timetable needs two, an "id"
// may use the rest. A deeper line is refused before anything reads its tree.
inline constexpr int MaxLineDepth = 64;

// Runs timetables given as JSON Lines, one object per line, through the Start run's computation
// (without the window's grids, whose texts a batch does not need):
//   {"ma": ["6", 7.5, ...], "am": [...], "count": 5, "id": "s013"}
// Cells are strings (read as the window reads its cells, with the decimal separator; an empty
// one is blank) or numbers (written in shortest form with that separator); "count" is
// optional and defaults to the number of "ma" cells; "id" is any JSON value, returned byte for
// byte as it was written (on an error line only when the line is one JSON value).
// Each line gives one object: the --json result (its keys in `fields`) plus "line" (and "id"),
// or {"code": ..., "error": "...", "line": n} saying what is wrong, with "cell" for the first
// invalid cell.
// A line nested deeper than MaxLineDepth is refused as too_deep.
class BatchRunner {
public:
    // The cells of the line being run, as views: of the line itself where a cell stands in it
    // as it is read, else of a text kept here (a number, written with the separator; a string
    // the full parser unescaped). Kept from line to line, so reading a line need not allocate.
    struct LineCells {
        pairing::TimetableRowView ma;
        pairing::TimetableRowView am;
        std::array<std::string, 2 * pairing::TimetableColumns> kept; // "ma" cells, then "am" ones
    };

    explicit BatchRunner(std::string decimalSeparator, ResultFields fields = {});

    // Appends the object for one line numbered `lineNumber` (from 1) to `out`, without a line
    // break; returns false when it is an error object. Never throws for any bytes in `line`.
    bool runLine(std::string_view line, std::int64_t lineNumber, std::string& out);

private:
    pairing::RunState state_;
    LineCells cells_;
    std::string decimalSeparator_;
    ResultFields fields_;
};

struct BatchOptions {
    bool flushEachLine = false; // for a reader at the other end of a pipe
    // Workers answering lines at once. With one, each line is answered as soon as it is read,
    // on the calling thread, which an input that may pause (a pipe, a terminal) needs; with
    // more, lines are read and answered in chunks of up to 256 on that many worker threads,
    // while the calling thread reads the lines and writes the answers chunk by chunk.
    int jobs = 1;
    ResultFields fields; // the keys each result is written with
};

// How a batch ended.
struct BatchOutcome {
    bool anyFailed = false; // some line was answered with an error object
    // Whether reading `in` failed (a read error, a closed stream, a folder) after
    // `linesRead` lines, each of them answered; `readError` is the system's error number, or 0
    // when it gave none.
    bool unreadable = false;
    int readError = 0;
    std::int64_t linesRead = 0;
};

// Runs every line of `in` and writes one object per line to `out`, in input order whatever
// the jobs, in memory independent of the input's length (jobs + 5 chunks at most); a blank
// line gives nothing, but counts. Stops when `out` fails, and when `in` cannot be read on.
// Throws std::bad_alloc when memory runs out beyond a line's own answer (which says so), and
// std::system_error when a worker thread cannot start. Precondition: options.jobs >= 1.
BatchOutcome runBatch(std::istream& in, std::ostream& out, const std::string& decimalSeparator,
                      const BatchOptions& options);

} // namespace cli
