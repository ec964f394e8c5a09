#include "ResultDisplay.h"

namespace pairing {

void clear(TextGrid& GridTW, TextGrid& GridRez)
{
    for (int col = 0; col < GridRez.colCount(); ++col)
        for (int row = 1; row < GridRez.rowCount(); ++row)
            GridRez.setCell(col, row, BlankCell);
    for (int col = 0; col < GridTW.colCount(); ++col)
        for (int row = 0; row < GridTW.rowCount(); ++row)
            GridTW.setCell(col, row, BlankCell);
}

void writeWaitMatrix(TextGrid& GridTW, int flightCount, const WaitTable& WaitMatrix,
                     std::int32_t FirstColumn)
{
    for (int i = 0; i < flightCount; ++i) {
        for (int c = 0; c < flightCount; ++c)
            GridTW.setCell(i + 1, c + 1, std::to_string(WaitMatrix[i][c]));
        GridTW.setCell(i + 1, 0, std::to_string(i + 1));
        GridTW.setCell(0, i + 1, std::string(1, ColumnLetter(FirstColumn, flightCount, i)));
    }
}

void writePairs(TextGrid& GridRez, TextField& LabeledEdit, int flightCount, const WaitTable& WaitMatrix,
                const LayoverMatrices& layovers, const Pairing& BestPairing, std::uint32_t BestTotal)
{
    for (int row = 0; row < flightCount; ++row) {
        const int column = BestPairing[row];
        const std::string acapulcoFlight = std::to_string(row + 1);
        const std::string mexicoFlight(1, ColumnLetter(layovers.FirstColumn, flightCount, column));
        // A crew that waits in Acapulco leaves Mexico City first. Values are compared, so a pair
        // whose two waits are equal (or both 0) is shown with the Mexico City flight first.
        const bool waitsInAcapulco = WaitMatrix[row][column] == layovers.WaitInAcapulco[row][column];
        GridRez.setCell(0, row + 1, waitsInAcapulco ? mexicoFlight : acapulcoFlight);
        GridRez.setCell(1, row + 1, waitsInAcapulco ? acapulcoFlight : mexicoFlight);
    }
    LabeledEdit.setText(totalLine(BestTotal));
}

std::string totalLine(std::uint32_t BestTotal)
{
    return std::to_string(BestTotal) + "=" + std::to_string(BestTotal / 60) + " часа(ов)";
}

} // namespace pairing
