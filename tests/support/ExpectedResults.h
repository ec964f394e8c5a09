#pragma once

// The results every front end must show for the program's reference timetables, kept once so
// the engine, window and command-line tests compare against the same figures.

#include <cstdint>
#include <string>
#include <vector>

namespace expected {

using Texts = std::vector<std::vector<std::string>>;

struct Run {
    int count;
    std::vector<std::string> ma; // Mexico City -> Acapulco hours, as typed with "."
    std::vector<std::string> am; // Acapulco -> Mexico City hours
    bool diagonal;
    int firstColumn;
    std::vector<std::string> columns; // the letter of each matrix column
    std::vector<std::vector<std::int32_t>> waitMatrix;
    Texts matrixGrid;           // the matrix grid's rows 0..n, columns 0..n
    Texts pairs;                // the pairs grid's rows 1..n
    std::vector<int> pairing;   // BestPairing
    std::uint32_t total;
    std::string totalLine;
    std::uint32_t smallestTotal; // of any pairing, shortcut or not
};

// The built-in timetable: the row-0 test takes the diagonal.
inline const Run DefaultTimetable{
    5,
    {"6", "7.5", "11.5", "19", "24.5"},
    {"5.5", "9", "15", "18.5", "24"},
    true,
    3,
    {"d", "e", "a", "b", "c"},
    {{270, 780, 1110, 1200, 1440},
     {240, 570, 900, 990, 1230},
     {840, 510, 540, 630, 870},
     {1050, 720, 330, 300, 660},
     {1380, 1050, 720, 630, 330}},
    {{" ", "1", "2", "3", "4", "5"},
     {"d", "270", "240", "840", "1050", "1380"},
     {"e", "780", "570", "510", "720", "1050"},
     {"a", "1110", "900", "540", "330", "720"},
     {"b", "1200", "990", "630", "300", "630"},
     {"c", "1440", "1230", "870", "660", "330"}},
    {{"d", "1"}, {"2", "e"}, {"3", "a"}, {"b", "4"}, {"5", "c"}},
    {0, 1, 2, 3, 4},
    2010,
    "2010=33 часа(ов)",
    2010,
};

// Three flights on the search path: the record moves 2040 -> 1860 -> 1800.
inline const Run ThreeFlights{
    3,
    {"18.5", "19", "20.5"},
    {"7.5", "10.5", "22"},
    false,
    0,
    {"a", "b", "c"},
    {{300, 330, 300}, {600, 570, 240}, {1290, 1260, 1170}},
    {{" ", "1", "2", "3"}, {"a", "300", "600", "1290"}, {"b", "330", "570", "1260"}, {"c", "300", "240", "1170"}},
    {{"1", "a"}, {"2", "c"}, {"b", "3"}},
    {0, 2, 1},
    1800,
    "1800=30 часа(ов)",
    1800,
};

// Fifteen flights on the search path: row 0 waits 400 minutes in Mexico City for its second
// column but 1050 in Acapulco, so the row-0 test does not take the diagonal.
inline const std::vector<std::string> FifteenMA = {"6",  "6.5", "7",  "7.5", "8",  "9",  "10", "11",
                                                   "12", "13",  "14", "15",  "16", "17", "18"};
inline const std::vector<std::string> FifteenAM = {"1",    "2",    "3",    "4",    "5",    "6.5",  "7.5", "8.5",
                                                   "9.5",  "10.5", "11.5", "12.5", "13.5", "14.5", "15.5"};
inline const std::vector<int> FifteenPairing = {0, 1, 2, 3, 4, 6, 7, 5, 8, 9, 10, 11, 12, 13, 14};
inline constexpr std::uint32_t FifteenTotal = 7920;

} // namespace expected
