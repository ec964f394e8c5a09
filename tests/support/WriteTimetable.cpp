// Saves a timetable file exactly as the window's Save does, for the spreadsheet round trip:
//   write_timetable FILE COUNT "MA CELLS" "AM CELLS"
// Cells are separated by spaces and typed with "." for the decimal separator.

#include "timetablefile/LocalFiles.h"
#include "timetablefile/TimetableFile.h"

#include "pairing/TypedTimetable.h"

#include <iostream>
#include <sstream>

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::cerr << "usage: write_timetable FILE COUNT \"MA CELLS\" \"AM CELLS\"\n";
        return 2;
    }
    pairing::TypedTimetable cells = pairing::TypedTimetable::blank();
    cells.count = argv[2];
    for (const auto& [row, text] : {std::pair{&cells.ma, argv[3]}, std::pair{&cells.am, argv[4]}}) {
        std::istringstream words(text);
        std::size_t col = 0;
        for (std::string word; col < row->size() && words >> word; ++col)
            (*row)[col] = word;
    }
    if (const auto fault = timetablefile::saveWhole(argv[1], timetablefile::writeTimetable(cells, "."))) {
        std::cerr << "write_timetable: " << fault->what << '\n';
        return 1;
    }
    return 0;
}
