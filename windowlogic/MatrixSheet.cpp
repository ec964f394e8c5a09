/*
 * Builds the matrix of crews a window shows, for the run's own pairing or for a planner's variant,
 * and words the reason when their totals differ. Both sheets begin with startLayout; variantSheet
 * goes over to the planner's crews and headers if the two readings disagree on a pair. The chosen
 * cells are then marked and their crews collected. writeNotes comes last, since it reads crews and
 * headers that may have been replaced.
 */
#include "MatrixSheet.h"

#include "planner/PlannerMatrix.h"

#include <cassert>

namespace windowlogic {

namespace {

planner::Departures departuresOf(const pairing::RunSummary& summary)
{
    return {summary.timetable.FlightCount, summary.timetable.DeparturesMA, summary.timetable.DeparturesAM};
}

// Start's matrix as the run laid it out, nothing chosen yet.
MatrixSheet startLayout(const pairing::RunSummary& summary, const pairing::RunState& state)
{
    const int n = state.FlightCount;
    MatrixSheet sheet{departuresOf(summary), false, {}, {}, {}, {}};
    for (int i = 0; i < n; ++i) {
        sheet.columnHeaders.push_back(std::to_string(i + 1));
        sheet.rowHeaders.emplace_back(1, pairing::ColumnLetter(summary.layovers.FirstColumn, n, i));
    }
    sheet.cells.resize(static_cast<std::size_t>(n));
    // The first index of cells is a row of the run's matrix, but writeNotes matches it with
    // columnHeaders: matrix rows are shown as the sheet's columns.
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            sheet.cells[static_cast<std::size_t>(row)].push_back({planner::startCrew(summary, state.WaitMatrix, row, column), false, {}});
    return sheet;
}

void writeNotes(MatrixSheet& sheet)
{
    for (std::size_t column = 0; column < sheet.cells.size(); ++column)
        for (std::size_t row = 0; row < sheet.cells[column].size(); ++row) {
            MatrixSheet::Cell& cell = sheet.cells[column][row];
            cell.note = planner::cellNote(sheet.departures, cell.crew, sheet.rowHeaders[row], sheet.columnHeaders[column]);
        }
}

} // namespace

MatrixSheet startSheet(const pairing::RunSummary& summary, const pairing::RunState& state)
{
    MatrixSheet sheet = startLayout(summary, state);
    for (int row = 0; row < state.FlightCount; ++row) {
        // BestPairing names one column for each row, so crews gets one entry per row, in row
        // order.
        MatrixSheet::Cell& cell = sheet.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(state.BestPairing[row])];
        cell.chosen = true;
        sheet.crews.push_back(cell.crew);
    }
    writeNotes(sheet);
    return sheet;
}

MatrixSheet variantSheet(const pairing::RunSummary& summary, const pairing::RunState& state,
                         const planner::RankedPairing& variant)
{
    const int n = state.FlightCount;
    MatrixSheet sheet = startLayout(summary, state);
    const std::optional<planner::Matrix> matrix = planner::matrixOf(sheet.departures);
    assert(matrix); // the run accepted the timetable, and the planner reads it as the run does
    // The planner's crew of each pair, by column as typed.
    const auto plannerCrew = [&](int row, int column) {
        const int am = matrix->order.columnAM[static_cast<std::size_t>(row)];
        const int ma = planner::mexicoColumn(*matrix, column, n);
        const std::int32_t wait = matrix->wait[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        // The base is told from the wait: if it equals the wait in Acapulco, the crew counts as
        // based in Mexico, even if the other base would wait as long.
        return planner::Crew{{am, ma}, wait == matrix->layovers.WaitInAcapulco[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], wait};
    };
    bool same = true;
    for (int row = 0; row < n && same; ++row)
        for (int column = 0; column < n && same; ++column) {
            // The same two flights may stand at different places in the two matrices, so they are
            // matched by their typed columns. Where the wait is 0 the base is not compared. One
            // difference ends both loops.
            const planner::Crew start = sheet.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].crew;
            const planner::Crew planned =
                plannerCrew(matrix->order.placeAM[static_cast<std::size_t>(start.pair.am)], planner::matrixColumn(*matrix, start.pair.ma, n));
            same = planned.wait == start.wait && (start.wait == 0 || planned.basedInMexico == start.basedInMexico);
        }
    if (!same) {
        sheet.plannerOrder = true;
        sheet.columnHeaders.clear();
        sheet.rowHeaders.clear();
        for (int i = 0; i < n; ++i) {
            // Columns now carry the letters of flights from Acapulco and rows the numbers of
            // flights from Mexico City, the other way round from Start's sheet. columnAM[i] = 2
            // gives "c".
            sheet.columnHeaders.emplace_back(1, static_cast<char>('a' + matrix->order.columnAM[static_cast<std::size_t>(i)]));
            sheet.rowHeaders.push_back(std::to_string(planner::mexicoColumn(*matrix, i, n) + 1));
        }
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column)
                sheet.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].crew = plannerCrew(row, column);
    }
    for (auto& column : sheet.cells)
        for (MatrixSheet::Cell& cell : column) {
            assert(variant.mexicoOf[static_cast<std::size_t>(cell.crew.pair.am)] >= 0 &&
                   variant.mexicoOf[static_cast<std::size_t>(cell.crew.pair.am)] < n);
            // Chosen by the pair of flights, not by position, so this holds in either layout.
            cell.chosen = variant.mexicoOf[static_cast<std::size_t>(cell.crew.pair.am)] == cell.crew.pair.ma;
        }
    // Crews are placed by the typed column of the flight from Acapulco, whatever order the cells
    // stand in.
    sheet.crews.resize(static_cast<std::size_t>(n));
    for (const auto& column : sheet.cells)
        for (const MatrixSheet::Cell& cell : column)
            if (cell.chosen)
                sheet.crews[static_cast<std::size_t>(cell.crew.pair.am)] = cell.crew;
    writeNotes(sheet);
    return sheet;
}

std::string totalsCompared(const planner::Departures& departures, std::int64_t startTotal, std::int64_t smallestStartTotal,
                           std::int64_t plannerTotal)
{
    if (startTotal == plannerTotal)
        return {};
    const std::string start = "Start — " + std::to_string(startTotal) + " мин, ";
    // The first reason that holds is the one given, so a timetable out of departure order is named
    // even if Start also passed over a smaller total.
    if (!planner::inDepartureOrder(departures))
        return start + "по порядку вылета — " + std::to_string(plannerTotal) +
               " мин: Start берёт расписание в порядке ввода";
    // A Start total of 2310 with 2010 as its smallest points to the choice of diagonal. If Start
    // already has its smallest, the pairs the planner refuses are the reason left.
    if (smallestStartTotal < startTotal)
        return start + "планировщик — " + std::to_string(plannerTotal) +
               " мин: Start берёт диагональ по правилу первой строки";
    return start + "планировщик — " + std::to_string(plannerTotal) +
           " мин: планировщик не берёт пар, которые экипаж не может лететь";
}

} // namespace windowlogic
