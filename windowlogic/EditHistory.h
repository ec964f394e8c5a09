#pragma once

#include "pairing/TypedTimetable.h"

#include <array>
#include <string>
#include <vector>

namespace windowlogic {

// Where each typed column of each direction went in a change that reorders the flights (a move
// or Apply writes the timetable in departure order): `ma[c]` and `am[c]` are the new columns of
// the flights that stood in column c. What keeps a setting that belongs to a flight (the
// planner's lock) on its flight through the change, its undo and its redo.
struct ColumnPlaces {
    std::array<int, pairing::MaxFlights> ma{};
    std::array<int, pairing::MaxFlights> am{};
    // Every column stays where it is.
    static ColumnPlaces unchanged();
    // The places that take the change back. Precondition: each array a permutation of
    // 0..MaxFlights-1. O(MaxFlights).
    ColumnPlaces inverse() const;
    bool operator==(const ColumnPlaces&) const = default;
};

// The undo history of the typed timetable (the count, both time rows and the planner's rules).
// Each change, however many cells it touched, is one step from the timetable recorded before it
// to the one after; undo and redo give back a recorded timetable for the window to show. It also
// keeps the timetable last saved (or opened), so that a window can tell whether changes would be
// lost: coming back to it, by undo or by typing, counts as unchanged.
class EditHistory {
public:
    // `start` is recorded and saved, with nothing to undo.
    explicit EditHistory(pairing::TypedTimetable start = pairing::TypedTimetable::blank());

    // Forgets every step: `now` is the recorded timetable. The saved one stays. O(steps).
    void restart(pairing::TypedTimetable now);
    // Records `now` as a step named `what` (for the Undo command's caption) when it differs
    // from the recorded timetable; drops the steps that could have been redone. `places` says
    // where the flights went (unchanged for an edit of cells). True when a step was made.
    // O(columns), plus O(steps dropped).
    bool record(pairing::TypedTimetable now, std::string what, const ColumnPlaces& places = ColumnPlaces::unchanged());

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The name of the step undo or redo would take back or make again; empty when there is none.
    const std::string& undoName() const;
    const std::string& redoName() const;
    // Takes back the last step and returns the timetable before it, now the recorded one.
    // Precondition: canUndo(). O(1).
    const pairing::TypedTimetable& undo();
    // Makes again the step last taken back and returns the timetable after it.
    // Precondition: canRedo(). O(1).
    const pairing::TypedTimetable& redo();

    // The timetable as of the last step, undo or redo.
    const pairing::TypedTimetable& recorded() const { return recorded_; }
    // Where the flights went in the last step made, undone (the step's places inverted) or
    // redone; unchanged after a restart or a record that made no step.
    const ColumnPlaces& lastPlaces() const { return lastPlaces_; }

    // The recorded timetable is the one on disk now.
    void markSaved() { saved_ = recorded_; }
    // Whether the recorded timetable differs from the one last saved or opened (or the start).
    // O(columns).
    bool isModified() const { return recorded_ != saved_; }

private:
    struct Step {
        pairing::TypedTimetable before;
        pairing::TypedTimetable after;
        std::string what;
        ColumnPlaces places;
    };
    std::vector<Step> steps_;
    std::size_t done_ = 0; // steps_[0..done_) are done, the rest undone
    pairing::TypedTimetable recorded_;
    pairing::TypedTimetable saved_;
    ColumnPlaces lastPlaces_ = ColumnPlaces::unchanged();
};

} // namespace windowlogic
