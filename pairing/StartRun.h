#pragma once

#include "Cells.h"
#include "Timetable.h"
#include "TypedTimetable.h"
#include "WaitMatrices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pairing {

inline constexpr std::uint32_t InitialBestTotal = 21600;

inline constexpr int MatrixGridSize = MaxFlights + 1; // plus the header row and column
inline constexpr int PairsGridRows = MaxFlights + 1;  // plus the header row

inline constexpr const char* InvalidTimetableText = "Введено некорректное расписание ";
inline constexpr const char* InvalidTimetableCaption = " Недоступная операция";

// What outlives a Start run. A run sets BestTotal and FlightCount first, overwrites rows and
// columns 0..n-1 of WaitMatrix, and records BestPairing only when it completes, so an invalid
// timetable leaves the matrix and the pairing of the run before.
struct RunState {
    std::int32_t FlightCount = 0;
    WaitTable WaitMatrix{};
    std::uint32_t BestTotal = 0;
    Pairing BestPairing{};
};

// The controls a run reads and writes.
struct RunControls {
    const TextField& EditKol;
    const TextGrid& GridMA;
    const TextGrid& GridAM;
    TextGrid& GridTW;
    TextGrid& GridRez;
    TextField& LabeledEdit;
    std::string decimalSeparator;
};

// Which timetable a cell belongs to.
enum class Direction { MexicoAcapulco, AcapulcoMexico };

// Why a run stopped with the invalid-timetable message: the first offending cell (column `col`
// of that timetable's time row) and what is wrong with it. When every cell is a number but the
// first Acapulco->Mexico City crew can never start a rotation, it is that flight's cell, column
// 0 of AcapulcoMexico.
struct InvalidTimetable {
    enum Reason {
        Blank,          // the blank cell
        NotANumber,     // not a number of hours in this locale's form
        BeyondLimit,    // more than MaxAbsMinutes either way
        NoFirstRotation // the first Acapulco crew meets no Mexico City flight it could take
    };
    Direction timetable = Direction::MexicoAcapulco;
    int col = 0;
    Reason reason = Blank;
};

// How a completed run chose its pairs, and what its results are read from.
struct RunSummary {
    Timetable timetable;   // the departures read, in minutes
    LayoverMatrices layovers;
    bool diagonal = false; // the row-0 test took the diagonal without searching
    // The smallest total of any pairing: BestTotal on the search path; on the diagonal one it may
    // be smaller than the total shown.
    std::uint32_t smallestTotal = 0;
};

// Why a run refused the count field's text: not an integer, or one outside 2..15. The count field
// corrects what the user types, so only a caller that fills it otherwise meets this.
struct InvalidCount {
    std::string text;
    bool outOfRange = false; // an integer, but not 2..15
    // The standard error report's text: "'x' is not a valid integer value", or "The flight count
    // must lie between 2 and 15".
    std::string message() const;
};

// What a run gives: its results, or the refusal of a cell or of the count. Each front end shows
// a refusal in its own way; the run itself shows nothing.
using RunOutcome = std::variant<RunSummary, InvalidTimetable, InvalidCount>;

// The computation of a Start run without the grids, for `flightCount` flights: reads columns
// 0..flightCount-1 of both time rows, column by column (Mexico City cell, then Acapulco cell,
// blanks before numbers), sets state.FlightCount and resets state.BestTotal to
// InitialBestTotal, builds the matrices into state.WaitMatrix and chooses the pairing into
// state.BestTotal and state.BestPairing. An invalid timetable leaves WaitMatrix and BestPairing
// as they were and gives the first offending cell. Never gives InvalidCount. Where the row-0
// test takes the diagonal, the smallest total costs a solve of its own: with `smallestTotal`
// false it is not worked out, and the summary's smallestTotal is 0.
// Precondition: flightCount is 2..15. Cost: O(n^3) for the pairing plus the cells' conversion.
RunOutcome computeRun(RunState& state, int flightCount, const TimetableRow& ma, const TimetableRow& am,
                      std::string_view decimalSeparator, bool smallestTotal = true);

// computeRun over views of the cells, for a caller that keeps its cell texts elsewhere (a batch
// reads them where they stand in its line). The same run, the same outcome.
RunOutcome computeRunOnViews(RunState& state, int flightCount, const TimetableRowView& ma, const TimetableRowView& am,
                             std::string_view decimalSeparator, bool smallestTotal = true);

// The Start run: reads the count and the timetable, builds the waiting-time matrices, chooses
// the pairing and writes it into the result grids and the total. A count that is not an
// integer 2..15 gives InvalidCount before anything is written; an invalid timetable blanks the
// result grids and gives the first offending cell, keeping the total's text.
RunOutcome BtnStartClick(RunState& state, RunControls& controls);

// Reads a count text as an integer: optional spaces, an optional sign, at most nine decimal
// digits. Nothing for anything else.
std::optional<std::int32_t> StrToInt(const std::string& text);

} // namespace pairing
