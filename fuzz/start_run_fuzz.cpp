// Fuzzes the whole Start run through the in-memory grids. Input: byte 0 picks the count
// (2..15; "A" is 2, "D" 5, "N" 15), byte 1 the decimal separator ("," when it is a comma, "."
// otherwise); the rest is split at
// newlines into cells, 15 for the Mexico City timetable, then 15 for the Acapulco one (a missing
// cell is blank). Every run must end with results that hold together, or with the
// invalid-timetable message and its effects.

#include "FuzzCheck.h"

#include "pairing/Assignment.h"
#include "pairing/DefaultTimetable.h"
#include "pairing/MemoryWindow.h"
#include "pairing/ResultDisplay.h"
#include "pairing/StartRun.h"
#include "pairing/WaitMatrices.h"

#include "LiteralSearch.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

using namespace pairing;

namespace {

const std::string PreviousTotal = "previous total";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int count = MinFlights + (data[0] + 5) % (MaxFlights - MinFlights + 1);
    const std::string separator = data[1] == ',' ? "," : ".";
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);

    MemoryWindow window;
    auto& [EditKol, GridMA, GridAM, GridTW, GridRez, LabeledEdit] = window;
    EditKol.setText(std::to_string(count));
    LabeledEdit.setText(PreviousTotal);
    labelGrids(GridMA, GridAM, GridRez);
    for (int cell = 0; cell < 2 * TimetableColumns && !rest.empty(); ++cell) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        (cell < TimetableColumns ? GridMA : GridAM).setCell(cell % TimetableColumns, 1, std::string(rest.substr(0, end)));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    for (int col = 0; col < MatrixGridSize; ++col)
        for (int row = 0; row < MatrixGridSize; ++row)
            GridTW.setCell(col, row, "stale");

    RunState state;
    RunControls controls = window.controls(separator);
    const RunOutcome outcome = BtnStartClick(state, controls);
    check(state.FlightCount == count);

    const auto* summary = std::get_if<RunSummary>(&outcome);
    if (!summary) {
        check(std::holds_alternative<InvalidTimetable>(outcome));
        check(state.BestTotal == InitialBestTotal);
        check(LabeledEdit.text() == PreviousTotal);
        for (int col = 0; col < MatrixGridSize; ++col)
            for (int row = 0; row < MatrixGridSize; ++row)
                check(GridTW.cell(col, row) == BlankCell);
        for (int row = 1; row < PairsGridRows; ++row)
            check(GridRez.cell(0, row) == BlankCell && GridRez.cell(1, row) == BlankCell);
        return 0;
    }

    bool used[MaxFlights] = {};
    std::uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        const int column = state.BestPairing[i];
        check(column >= 0 && column < count && !used[column]);
        used[column] = true;
        total += static_cast<std::uint32_t>(state.WaitMatrix[i][column]);
        for (int c = 0; c < count; ++c)
            check(state.WaitMatrix[i][c] == 0 || state.WaitMatrix[i][c] >= MinLayover);
    }
    check(total == state.BestTotal);
    check(LabeledEdit.text() == totalLine(state.BestTotal));
    check(GridTW.cell(count, 0) == std::to_string(count));
    check(GridRez.cell(0, count) != BlankCell);
    check(count + 1 == PairsGridRows || GridRez.cell(0, count + 1) == BlankCell);

    if (!summary->diagonal) {
        check(static_cast<std::int64_t>(state.BestTotal) == solveAssignment(state.WaitMatrix, count).total);
        if (count <= 6) {
            const auto literal = oracle::literalSearch(count, state.WaitMatrix, std::numeric_limits<std::uint32_t>::max());
            for (int i = 0; i < count; ++i)
                check(literal.BestPairing[i] == state.BestPairing[i]);
        }
    }
    return 0;
}
