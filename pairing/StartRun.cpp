#include "StartRun.h"

#include "Hours.h"
#include "PairingSearch.h"
#include "ResultDisplay.h"
#include "WaitMatrices.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace pairing {
namespace {

void error(MessageOwner& owner)
{
    owner.showError(InvalidTimetableText, InvalidTimetableCaption);
}

// Reads columns 0..n-1 of both timetables; the first blank or non-numeric cell spoils it.
std::variant<Timetable, InvalidTimetable> readTimetable(const RunControls& controls, std::int32_t flightCount)
{
    Timetable timetable;
    timetable.FlightCount = flightCount;
    for (int i = 0; i < flightCount; ++i) {
        const std::string ma = controls.GridMA.cell(i, 1);
        if (ma == BlankCell)
            return InvalidTimetable{&controls.GridMA, i};
        const std::string am = controls.GridAM.cell(i, 1);
        if (am == BlankCell)
            return InvalidTimetable{&controls.GridAM, i};
        const auto departureMA = hoursToMinutes(ma, controls.decimalSeparator);
        if (!departureMA)
            return InvalidTimetable{&controls.GridMA, i};
        const auto departureAM = hoursToMinutes(am, controls.decimalSeparator);
        if (!departureAM)
            return InvalidTimetable{&controls.GridAM, i};
        timetable.DeparturesMA[i] = *departureMA;
        timetable.DeparturesAM[i] = *departureAM;
    }
    return timetable;
}

} // namespace

std::int32_t StrToInt(const std::string& text)
{
    const auto invalid = [&] { return std::invalid_argument("'" + text + "' is not a valid integer value"); };
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        throw invalid();
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    const std::size_t end = text.find_last_not_of(' ') + 1;
    if (i == end || end - i > 9)
        throw invalid();
    std::int32_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            throw invalid();
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

RunOutcome BtnStartClick(RunState& state, RunControls& controls)
{
    state.BestTotal = InitialBestTotal;
    const std::int32_t flightCount = StrToInt(controls.EditKol.text());
    if (flightCount < MinFlights || flightCount > MaxFlights)
        throw std::out_of_range("The flight count must lie between 2 and 15");
    state.FlightCount = flightCount;
    clear(controls.GridTW, controls.GridRez);

    const auto read = readTimetable(controls, flightCount);
    if (const auto* invalid = std::get_if<InvalidTimetable>(&read)) {
        error(controls.owner);
        return *invalid;
    }
    const std::optional<LayoverMatrices> layovers = buildLayoverMatrices(std::get<Timetable>(read));
    if (!layovers) {
        error(controls.owner);
        return InvalidTimetable{};
    }
    combineWaits(*layovers, flightCount, state.WaitMatrix);
    writeWaitMatrix(controls.GridTW, flightCount, state.WaitMatrix, layovers->FirstColumn);

    // The row-0 test: when waiting in Mexico City beats waiting in Acapulco for the second
    // column, the diagonal is taken at once, even where a search would find a smaller total.
    const bool diagonal = layovers->WaitInMexico[0][1] > layovers->WaitInAcapulco[0][1];
    if (diagonal) {
        std::uint32_t total = 0;
        for (int i = 0; i < flightCount; ++i) {
            state.BestPairing[i] = i;
            total += static_cast<std::uint32_t>(state.WaitMatrix[i][i]);
        }
        state.BestTotal = total;
    } else {
        const SearchResult best = search(flightCount, state.WaitMatrix);
        state.BestTotal = best.BestTotal;
        std::copy_n(best.BestPairing.begin(), flightCount, state.BestPairing.begin());
    }

    writePairs(controls.GridRez, controls.LabeledEdit, flightCount, state.WaitMatrix, *layovers,
               state.BestPairing, state.BestTotal);
    return RunSummary{layovers->FirstColumn, diagonal};
}

} // namespace pairing
