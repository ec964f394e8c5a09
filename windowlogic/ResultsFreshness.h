#pragma once

#include "pairing/TypedTimetable.h"

#include <optional>

namespace windowlogic {

// Whether the results shown belong to the timetable shown.
enum class Results {
    None,    // no run has completed yet
    Current, // worked out from the timetable as it stands
    Stale,   // worked out from another one: shown greyed, with StaleResultsText
};

// The rule both windows follow for the results shown: any change of the cells or the count
// makes them stale until the next completed Start, and coming back to the timetable they were
// worked out from (by undo, say) makes them current again. A change of the planner's rules
// alone changes neither. A refused Start leaves what is shown as it was, belonging to no
// timetable any more.
class ResultsFreshness {
public:
    // `start` is the window's timetable before any run.
    explicit ResultsFreshness(const pairing::TypedTimetable& start);

    // A Start completed on `typed`. O(columns).
    void ran(const pairing::TypedTimetable& typed);
    // A Start was refused.
    void refused() { resultsOf_.reset(); }
    // The window's recorded timetable is now `typed` (a new step, an undo or a redo). True when
    // its cells or count changed, and so state() may have; false for a change of rules alone.
    // O(columns).
    bool recorded(const pairing::TypedTimetable& typed);

    Results state() const { return state_; }

private:
    pairing::TypedTimetable recordedCells_;
    std::optional<pairing::TypedTimetable> resultsOf_; // the cells of the results shown
    Results state_ = Results::None;
};

// `typed` without the planner's rules: the cells and the count, what results are worked out of.
pairing::TypedTimetable cellsOf(pairing::TypedTimetable typed);

} // namespace windowlogic
