#pragma once

#include "pairing/TypedTimetable.h"

#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

// The undo history of the timetables and the count. Every change becomes one step from the
// timetable last recorded to the timetable now, so typing, paste, Default, Reset, opening a file
// and the count's corrections each take one step whatever they touch. Undo and redo put a
// recorded timetable back into the window.
class TimetableHistory : public QObject {
    Q_OBJECT

public:
    using Reader = std::function<pairing::TypedTimetable()>;
    using Writer = std::function<void(const pairing::TypedTimetable&)>;

    // `read` gives the window's timetable now; `write` puts one into the window.
    TimetableHistory(Reader read, Writer write, QObject* parent);

    QUndoStack& stack() { return *stack_; }
    // The timetable as of the last step.
    const pairing::TypedTimetable& recorded() const { return recorded_; }

    // Makes the window's timetable now the start of the history, with no step to undo.
    void restart();
    // Records what changed since the last step as one step named `what`; nothing when nothing did.
    void record(const QString& what);
    // Runs `change` (which may change many cells, each of them announcing it) as one step.
    void asOneStep(const QString& what, const std::function<void()>& change);
    // Puts `typed` into the window as one step.
    void replace(const pairing::TypedTimetable& typed, const QString& what);

signals:
    // The recorded timetable changed: a new step, an undo or a redo.
    void recordedChanged();

private:
    friend class TimetableStep;
    void put(const pairing::TypedTimetable& typed);

    Reader read_;
    Writer write_;
    QUndoStack* stack_;
    pairing::TypedTimetable recorded_;
    bool writing_ = false; // the window's own change announcements are not new steps then
};
