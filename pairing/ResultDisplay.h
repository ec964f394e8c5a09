#pragma once

#include "Cells.h"
#include "StartRun.h"
#include "WaitMatrices.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pairing {

// Blanks the matrix grid whole and the pairs grid below its header row. O(cells).
void clear(TextGrid& GridTW, TextGrid& GridRez);

// Writes WaitMatrix transposed: grid column i+1 is Acapulco flight i (headed by its number),
// grid row c+1 is matrix column c (headed by its letter). Cells beyond the grid are dropped.
// Precondition: flightCount is 2..15 and FirstColumn >= 0. O(n^2).
void writeWaitMatrix(TextGrid& GridTW, int flightCount, const WaitTable& WaitMatrix,
                     std::int32_t FirstColumn);

// Whether row `row`'s pair is shown with its Mexico City flight first: a crew that waits in
// Acapulco leaves Mexico City first. Values are compared, so a pair whose two waits are equal
// (or both 0) is shown so. Precondition: 0 <= row < 15 and BestPairing[row] a column. O(1).
inline bool mexicoFlightFirst(int row, const WaitTable& WaitMatrix, const LayoverMatrices& layovers,
                              const Pairing& BestPairing)
{
    const int column = BestPairing[row];
    return WaitMatrix[row][column] == layovers.WaitInAcapulco[row][column];
}

// The names of the two flights of row `row`'s pair, outbound first (see mexicoFlightFirst).
// Precondition: 0 <= row < flightCount.
struct PairFlights {
    std::string outbound;
    std::string inbound;
};
PairFlights pairFlights(int row, int flightCount, const WaitTable& WaitMatrix, const LayoverMatrices& layovers,
                        const Pairing& BestPairing);

// Writes each pair as outbound and return flight (see pairFlights), and the total line.
// Preconditions: flightCount is 2..15 and BestPairing's first n entries are columns 0..n-1. O(n).
void writePairs(TextGrid& GridRez, TextField& LabeledEdit, int flightCount, const WaitTable& WaitMatrix,
                const LayoverMatrices& layovers, const Pairing& BestPairing, std::uint32_t BestTotal);

// The invalid-timetable message as a line of text, without its trailing space.
std::string invalidTimetableMessage();

// The captions of the two timetables.
inline constexpr const char* MexicoAcapulcoCaption = "Расписание Мехико-Аккапулько";
inline constexpr const char* AcapulcoMexicoCaption = "Расписание Аккапулько-Мехико";

// Why a run refused the timetable, naming the cell as its timetable's caption and flight header:
// "Расписание Аккапулько-Мехико, рейс b: ячейка пуста". `cellText` is the refused cell as typed;
// a text longer than 24 characters is shortened with "…". O(length of cellText).
std::string refusalText(const InvalidTimetable& invalid, std::string_view cellText, std::string_view decimalSeparator);

// "Минимально возможное: 2880=48 часа(ов)": the note that goes with a shown total larger than
// the smallest one (only the first-row shortcut shows one).
std::string smallestTotalNote(std::uint32_t smallestTotal);

// "2010=33 часа(ов)": the total in minutes and in whole hours.
std::string totalLine(std::uint32_t BestTotal);

} // namespace pairing
