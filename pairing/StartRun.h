#pragma once

#include "Cells.h"
#include "Timetable.h"

#include <cstdint>
#include <string>
#include <variant>

namespace pairing {

inline constexpr std::uint32_t InitialBestTotal = 21600;

inline constexpr int TimetableColumns = MaxFlights;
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

// The controls a run reads and writes, and the owner of its message.
struct RunControls {
    const TextField& EditKol;
    const TextGrid& GridMA;
    const TextGrid& GridAM;
    TextGrid& GridTW;
    TextGrid& GridRez;
    TextField& LabeledEdit;
    MessageOwner& owner;
    std::string decimalSeparator;
};

// How a completed run chose its pairs.
struct RunSummary {
    std::int32_t FirstColumn = 0;
    bool diagonal = false; // the row-0 test took the diagonal without searching
};

// Why a run stopped with the invalid-timetable message: the first offending cell (row 1 of
// `grid`, column `col`), or no grid when the timetable as a whole has no place to begin pairing.
struct InvalidTimetable {
    const TextGrid* grid = nullptr;
    int col = -1;
};

using RunOutcome = std::variant<RunSummary, InvalidTimetable>;

// The Start run: reads the count and the timetable, builds the waiting-time matrices, chooses
// the pairing and shows it. An invalid timetable shows the invalid-timetable message and gives
// the first offending cell. A count that is not an integer 2..15 throws std::invalid_argument
// or std::out_of_range before anything is written; the count field never delivers one.
RunOutcome BtnStartClick(RunState& state, RunControls& controls);

// Reads a count text as an integer: optional spaces, an optional sign, decimal digits.
// Throws std::invalid_argument for anything else.
std::int32_t StrToInt(const std::string& text);

} // namespace pairing
