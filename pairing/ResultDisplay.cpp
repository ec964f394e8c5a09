/*
 * Turns a run's results, or the reason it was refused, into the text the user sees. The two grid
 * writers fill only the cells of the current flight count, so clear has to come first or a larger
 * earlier run would show through. Pair names and the total line are built by functions that return
 * strings, which writePairs then puts into the controls.
 */
#include "ResultDisplay.h"

#include <cassert>
#include <charconv>

namespace pairing {
namespace {

// A number as decimal text in a buffer of the caller's: no allocation per cell.
struct Decimal {
    // to_chars writes no terminator, so the length is kept beside the digits. The longest 64-bit
    // value takes 20 characters with its sign, which fits the 24. The view handed out points into
    // this object and must not outlive it.
    explicit Decimal(std::int64_t value) : size(std::to_chars(digits, digits + sizeof digits, value).ptr - digits) {}
    operator std::string_view() const { return {digits, size}; }
    char digits[24];
    std::size_t size;
};

} // namespace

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
    assert(flightCount >= MinFlights && flightCount <= MaxFlights);
    for (int i = 0; i < flightCount; ++i) {
        // The first matrix index becomes the grid column: WaitMatrix[2][0] lands in column 3, row
        // 1. Row 0 and column 0 are left for the headers.
        for (int c = 0; c < flightCount; ++c)
            GridTW.setCell(i + 1, c + 1, Decimal(WaitMatrix[i][c]));
        GridTW.setCell(i + 1, 0, Decimal(i + 1));
        const char letter = ColumnLetter(FirstColumn, flightCount, i);
        GridTW.setCell(0, i + 1, std::string_view(&letter, 1));
    }
}

void writePairs(TextGrid& GridRez, TextField& LabeledEdit, int flightCount, const WaitTable& WaitMatrix,
                const LayoverMatrices& layovers, const Pairing& BestPairing, std::uint32_t BestTotal)
{
    // The total is taken as given, not summed from the pairs, so the caller must pass the one that
    // belongs to BestPairing.
    for (int row = 0; row < flightCount; ++row) {
        const PairFlights pair = pairFlights(row, flightCount, WaitMatrix, layovers, BestPairing);
        GridRez.setCell(0, row + 1, pair.outbound);
        GridRez.setCell(1, row + 1, pair.inbound);
    }
    LabeledEdit.setText(totalLine(BestTotal));
}

PairFlights pairFlights(int row, int flightCount, const WaitTable& WaitMatrix, const LayoverMatrices& layovers,
                        const Pairing& BestPairing)
{
    assert(row >= 0 && row < flightCount);
    const int column = BestPairing[row];
    assert(column >= 0 && column < flightCount);
    std::string acapulcoFlight = std::to_string(row + 1);
    // Matrix columns are counted from FirstColumn, not from the timetable's first flight, so the
    // letter needs that offset as well as the column.
    std::string mexicoFlight(1, ColumnLetter(layovers.FirstColumn, flightCount, column));
    if (mexicoFlightFirst(row, WaitMatrix, layovers, BestPairing))
        return {std::move(mexicoFlight), std::move(acapulcoFlight)};
    return {std::move(acapulcoFlight), std::move(mexicoFlight)};
}

std::string totalLine(std::uint32_t BestTotal)
{
    // Integer division drops the part hour: 2010 minutes are 33 hours and a half, shown as 33.
    return std::to_string(BestTotal) + "=" + std::to_string(BestTotal / 60) + " часа(ов)";
}

std::string smallestTotalNote(std::uint32_t smallestTotal)
{
    return "Минимально возможное: " + totalLine(smallestTotal);
}

std::string invalidTimetableMessage()
{
    const std::string text = InvalidTimetableText;
    // If the text were all spaces, find_last_not_of would give npos, and npos + 1 wraps to 0,
    // which yields an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string refusalText(const InvalidTimetable& invalid, std::string_view cellText, std::string_view decimalSeparator)
{
    const bool mexico = invalid.timetable == Direction::MexicoAcapulco;
    const std::string flight = mexico ? std::to_string(invalid.col + 1) : std::string(1, static_cast<char>('a' + invalid.col));
    const std::string where = std::string(mexico ? MexicoAcapulcoCaption : AcapulcoMexicoCaption) + ", рейс " + flight + ": ";
    switch (invalid.reason) {
    case InvalidTimetable::Blank:
        return where + "ячейка пуста";
    case InvalidTimetable::NotANumber: {
        // At most 24 characters of the text, cut between characters, not inside one.
        std::size_t end = 0;
        // Each turn takes one byte and then the UTF-8 continuation bytes after it, those of the
        // form 10xxxxxx. A Cyrillic letter of two bytes thus counts as one character, and end
        // never stops between its bytes.
        for (int characters = 0; end < cellText.size() && characters < 24; ++characters)
            do
                ++end;
            while (end < cellText.size() && (static_cast<unsigned char>(cellText[end]) & 0xC0) == 0x80);
        const std::string shown = std::string(cellText.substr(0, end)) + (end < cellText.size() ? "…" : "");
        return where + "«" + shown + "» — не число часов (десятичный разделитель здесь «" + std::string(decimalSeparator) + "»)";
    }
    case InvalidTimetable::BeyondLimit:
        return where + "время за пределами ±10 000 000 минут";
    case InvalidTimetable::NoFirstRotation:
        return where + "экипаж этого рейса не может начать смену: ни один рейс Мехико-Аккапулько не вылетает через "
                       "240–1440 мин после его прибытия";
    }
    // Reached only for a reason outside the cases above; the place alone is then reported.
    return where;
}

} // namespace pairing
