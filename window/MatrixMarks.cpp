#include "MatrixMarks.h"

#include "pairing/Rotations.h"

#include <algorithm>

namespace {

bool holds(const std::vector<std::string>* names, const std::string& name)
{
    return names && std::find(names->begin(), names->end(), name) != names->end();
}

} // namespace

planner::Pair pairAt(const pairing::RunSummary& summary, int row, int column)
{
    const int n = summary.timetable.FlightCount;
    return {row, (summary.layovers.FirstColumn + column) % n};
}

void markMatrix(StringGrid& matrix, const pairing::RunSummary& summary, const pairing::RunState& state, const MatrixMarks& marks)
{
    const int n = state.FlightCount;
    const int firstColumn = summary.layovers.FirstColumn;
    matrix.clearOverlays();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const planner::Pair pair = pairAt(summary, row, column);
            const pairing::Rotation rotation = pairing::rotationOf(row, column, summary, state.WaitMatrix);
            const bool chosen = marks.variant ? marks.variant->mexicoOf[pair.am] == pair.ma : state.BestPairing[row] == column;
            // The grid shows Acapulco flights across and the matrix's columns down.
            const int gridColumn = row + 1;
            const int gridRow = column + 1;
            matrix.setCellNote(gridColumn, gridRow, QString::fromStdString(pairing::rotationText(rotation, n, firstColumn)),
                               chosen);
            const std::string name = planner::pairName(pair);
            matrix.setCellRule(gridColumn, gridRow,
                               holds(marks.pinned, name)      ? StringGrid::CellRule::Pinned
                               : holds(marks.forbidden, name) ? StringGrid::CellRule::Forbidden
                                                              : StringGrid::CellRule::None);
            if (marks.prices) {
                const auto& price = marks.prices->extra[pair.am][pair.ma];
                matrix.setCellOverlay(gridColumn, gridRow,
                                      !price ? QString::fromUtf8("—") : *price > 0 ? QStringLiteral("+%1").arg(*price) : QStringLiteral("0"));
            }
        }
    }
}

ChartData variantChart(const pairing::RunSummary& summary, const pairing::RunState& state, const planner::RankedPairing& variant,
                       int number, std::int64_t best)
{
    const int n = state.FlightCount;
    ChartData chart;
    chart.flightCount = n;
    chart.firstColumn = summary.layovers.FirstColumn;
    for (int row = 0; row < n; ++row) {
        const int column = (variant.mexicoOf[row] - summary.layovers.FirstColumn % n + n) % n;
        chart.rotations.push_back(pairing::rotationOf(row, column, summary, state.WaitMatrix));
    }
    chart.total = variant.total == best
                      ? QString::fromUtf8("%1 мин — вариант %2, равный лучшему").arg(variant.total).arg(number)
                      : QString::fromUtf8("%1 мин — вариант %2, на %3 мин больше лучшего").arg(variant.total).arg(number).arg(variant.total - best);
    return chart;
}
