/*
 * Compares timetables with their pinned and forbidden pairs cleared, so each change is judged by
 * content, and returning to the cells of the last completed run restores Current.
 */
#include "ResultsFreshness.h"

namespace windowlogic {

pairing::TypedTimetable cellsOf(pairing::TypedTimetable typed)
{
    typed.pinnedPairs.clear();
    typed.forbiddenPairs.clear();
    return typed;
}

ResultsFreshness::ResultsFreshness(const pairing::TypedTimetable& start) : recordedCells_(cellsOf(start)) {}

void ResultsFreshness::ran(const pairing::TypedTimetable& typed)
{
    recordedCells_ = cellsOf(typed);
    resultsOf_ = recordedCells_;
    state_ = Results::Current;
}

bool ResultsFreshness::recorded(const pairing::TypedTimetable& typed)
{
    pairing::TypedTimetable cells = cellsOf(typed);
    if (cells == recordedCells_)
        return false;
    recordedCells_ = std::move(cells);
    // After refused() the optional is empty and equals no timetable, so the next change gives
    // Stale.
    if (state_ != Results::None)
        state_ = resultsOf_ == recordedCells_ ? Results::Current : Results::Stale;
    return true;
}

} // namespace windowlogic
