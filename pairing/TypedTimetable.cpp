/*
 * Copies the count text and both time rows between the controls and a TypedTimetable, without
 * parsing or checking them.
 */
#include "TypedTimetable.h"

namespace pairing {

TypedTimetable typedTimetable(const TextField& EditKol, const TextGrid& GridMA, const TextGrid& GridAM)
{
    // Pinned and forbidden pairs stay empty, as no control here holds them.
    TypedTimetable typed;
    typed.count = EditKol.text();
    for (int col = 0; col < TimetableColumns; ++col) {
        typed.ma[col] = GridMA.cell(col, 1);
        typed.am[col] = GridAM.cell(col, 1);
    }
    return typed;
}

void enterTimetable(const TypedTimetable& typed, TextField& EditKol, TextGrid& GridMA, TextGrid& GridAM)
{
    // Covers all 15 columns whatever the count, so old cells beyond it are overwritten too.
    for (int col = 0; col < TimetableColumns; ++col) {
        GridMA.setCell(col, 1, typed.ma[col]);
        GridAM.setCell(col, 1, typed.am[col]);
    }
    EditKol.setText(typed.count);
}

} // namespace pairing
