/*
 * Writes a computed matrix sheet into the grid cell by cell, and packs the same sheet's crews for
 * the rotation chart.
 */
#include "MatrixMarks.h"

#include "windowlogic/ChoicesSheet.h"

void markMatrix(StringGrid& matrix, const windowlogic::MatrixSheet& sheet, const MatrixMarks& marks)
{
    // Overlays are set only when prices are given, so those of an earlier call must go first.
    matrix.clearOverlays();
    matrix.setMarkName(QString::fromStdString(windowlogic::chosenPairName(marks.variantNumber)));
    for (std::size_t column = 0; column < sheet.cells.size(); ++column) {
        // Grid column 0 and row 0 hold the headers: sheet cell [0][2] lands in grid column 1, row
        // 3.
        const int gridColumn = static_cast<int>(column) + 1;
        matrix.setCell(gridColumn, 0, QString::fromStdString(sheet.columnHeaders[column]));
        for (std::size_t row = 0; row < sheet.cells[column].size(); ++row) {
            const int gridRow = static_cast<int>(row) + 1;
            const windowlogic::MatrixSheet::Cell& cell = sheet.cells[column][row];
            // One pass down the rows is enough for the row headers.
            if (column == 0)
                matrix.setCell(0, gridRow, QString::fromStdString(sheet.rowHeaders[row]));
            matrix.setCell(gridColumn, gridRow, QString::number(cell.crew.wait));
            matrix.setCellNote(gridColumn, gridRow, QString::fromStdString(cell.note), cell.chosen);
            // Both lists are dereferenced for every cell, so neither pointer may be null; prices
            // may be.
            matrix.setCellRule(gridColumn, gridRow, windowlogic::ruleOf(*marks.pinned, *marks.forbidden, cell.crew.pair));
            if (marks.prices)
                matrix.setCellOverlay(gridColumn, gridRow, QString::fromStdString(windowlogic::priceText(*marks.prices, cell.crew.pair)));
        }
    }
}

windowlogic::RotationData chartOf(const windowlogic::MatrixSheet& sheet, const QString& total)
{
    return windowlogic::RotationData{sheet.departures, sheet.crews, total.toStdString()};
}
