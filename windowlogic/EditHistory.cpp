/*
 * Keeps the whole timetable before and after each step, so undo and redo copy a stored one into
 * recorded_ instead of computing the change backwards. done_ splits steps_ into done and undone,
 * and lastPlaces_ is set anew by each restart, record, undo and redo.
 */
#include "EditHistory.h"

#include <cassert>

namespace windowlogic {
namespace {
// The names are returned by reference, so the empty one has to outlive the call.
const std::string NoStep;
}

ColumnPlaces ColumnPlaces::unchanged()
{
    ColumnPlaces places;
    for (int c = 0; c < pairing::MaxFlights; ++c)
        places.ma[c] = places.am[c] = c;
    return places;
}

ColumnPlaces ColumnPlaces::inverse() const
{
    ColumnPlaces back;
    for (int c = 0; c < pairing::MaxFlights; ++c) {
        assert(ma[c] >= 0 && ma[c] < pairing::MaxFlights && am[c] >= 0 && am[c] < pairing::MaxFlights);
        // A flight that went from c to ma[c] must come back to c: ma[0] = 2 gives back.ma[2] = 0.
        back.ma[ma[c]] = c;
        back.am[am[c]] = c;
    }
    return back;
}

EditHistory::EditHistory(pairing::TypedTimetable start) : recorded_(std::move(start)), saved_(recorded_) {}

void EditHistory::restart(pairing::TypedTimetable now)
{
    steps_.clear();
    done_ = 0;
    recorded_ = std::move(now);
    lastPlaces_ = ColumnPlaces::unchanged();
}

bool EditHistory::record(pairing::TypedTimetable now, std::string what, const ColumnPlaces& places)
{
    lastPlaces_ = ColumnPlaces::unchanged();
    if (now == recorded_)
        return false;
    // With three steps and one undone, done_ is 2 and the third is dropped, since it no longer
    // follows from the recorded timetable.
    steps_.resize(done_);
    lastPlaces_ = places;
    steps_.push_back(Step{recorded_, now, std::move(what), places});
    ++done_;
    recorded_ = std::move(now);
    return true;
}

const std::string& EditHistory::undoName() const
{
    return canUndo() ? steps_[done_ - 1].what : NoStep;
}

const std::string& EditHistory::redoName() const
{
    return canRedo() ? steps_[done_].what : NoStep;
}

const pairing::TypedTimetable& EditHistory::undo()
{
    assert(canUndo());
    --done_;
    recorded_ = steps_[done_].before;
    lastPlaces_ = steps_[done_].places.inverse();
    return recorded_;
}

const pairing::TypedTimetable& EditHistory::redo()
{
    assert(canRedo());
    recorded_ = steps_[done_].after;
    lastPlaces_ = steps_[done_].places;
    ++done_;
    return recorded_;
}

} // namespace windowlogic
