#include "MatrixMarks.h"

#include <algorithm>

namespace {

bool holds(const std::vector<std::string>* names, const std::string& name)
{
    return names && std::find(names->begin(), names->end(), name) != names->end();
}

} // namespace

void markMatrix(StringGrid& matrix, const windowlogic::MatrixSheet& sheet, const MatrixMarks& marks)
{
    matrix.clearOverlays();
    matrix.setMarkName(marks.variantNumber > 0 ? QString::fromUtf8("пара варианта %1").arg(marks.variantNumber)
                                               : QString::fromUtf8("выбранная пара"));
    for (std::size_t column = 0; column < sheet.cells.size(); ++column) {
        const int gridColumn = static_cast<int>(column) + 1;
        matrix.setCell(gridColumn, 0, QString::fromStdString(sheet.columnHeaders[column]));
        for (std::size_t row = 0; row < sheet.cells[column].size(); ++row) {
            const int gridRow = static_cast<int>(row) + 1;
            const windowlogic::MatrixSheet::Cell& cell = sheet.cells[column][row];
            if (column == 0)
                matrix.setCell(0, gridRow, QString::fromStdString(sheet.rowHeaders[row]));
            matrix.setCell(gridColumn, gridRow, QString::number(cell.crew.wait));
            matrix.setCellNote(gridColumn, gridRow, QString::fromStdString(cell.note), cell.chosen);
            const std::string name = planner::pairName(cell.crew.pair);
            matrix.setCellRule(gridColumn, gridRow,
                               holds(marks.pinned, name)      ? StringGrid::CellRule::Pinned
                               : holds(marks.forbidden, name) ? StringGrid::CellRule::Forbidden
                                                              : StringGrid::CellRule::None);
            if (marks.prices) {
                const auto& price = marks.prices->extra[static_cast<std::size_t>(cell.crew.pair.am)]
                                                       [static_cast<std::size_t>(cell.crew.pair.ma)];
                matrix.setCellOverlay(gridColumn, gridRow,
                                      !price ? QString::fromUtf8("—") : *price > 0 ? QStringLiteral("+%1").arg(*price) : QStringLiteral("0"));
            }
        }
    }
}

ChartData chartOf(const windowlogic::MatrixSheet& sheet, const QString& total)
{
    return ChartData{sheet.departures, sheet.crews, total};
}
