#pragma once

#include "Cells.h"
#include "Timetable.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pairing {

inline constexpr int TimetableColumns = MaxFlights;

// One direction's time row as typed: entry i is flight i's cell, BlankCell where it is blank.
using TimetableRow = std::array<std::string, TimetableColumns>;

// One direction's time row as views of cell texts kept elsewhere, which must outlive it: a
// batch reads its cells where they stand in the line, without copying them.
using TimetableRowView = std::array<std::string_view, TimetableColumns>;

// Views of every cell of `row`. O(columns).
inline TimetableRowView viewOf(const TimetableRow& row)
{
    TimetableRowView view;
    for (int col = 0; col < TimetableColumns; ++col)
        view[col] = row[col];
    return view;
}

// A timetable as the user typed it, before anything reads it: the count field's text and the
// time row of each direction, every cell exactly as it stands, numbers or not. What the window
// keeps for undo, files save and open, the command line and batches fill in, and runs read.
struct TypedTimetable {
    std::string count;
    TimetableRow ma; // Mexico City -> Acapulco
    TimetableRow am; // Acapulco -> Mexico City
    // The planner's rules: pairs every pairing must keep and pairs none may hold, by name
    // ("am1-ma3"), in the order they were given.
    std::vector<std::string> pinnedPairs;
    std::vector<std::string> forbiddenPairs;

    // Every cell blank and no count. O(columns).
    static TypedTimetable blank()
    {
        TypedTimetable typed;
        typed.ma.fill(BlankCell);
        typed.am.fill(BlankCell);
        return typed;
    }
    bool operator==(const TypedTimetable&) const = default;
};

// The typed timetable of the window's controls (row 1 of the timetable grids), and back.
// O(columns).
TypedTimetable typedTimetable(const TextField& EditKol, const TextGrid& GridMA, const TextGrid& GridAM);
void enterTimetable(const TypedTimetable& typed, TextField& EditKol, TextGrid& GridMA, TextGrid& GridAM);

} // namespace pairing
