#pragma once

#include "pairing/TypedTimetable.h"
#include "windowlogic/EditHistory.h"

#include <QObject>
#include <QString>

#include <functional>

// The window's undo history of the timetables and the count, over the shared EditHistory: it
// reads the window's timetable to record a step and writes a recorded one back on undo and redo,
// so typing, paste, Default, Reset, opening a file and the count's corrections each take one
// step whatever they touch.
class TimetableHistory : public QObject {
    Q_OBJECT

public:
    using Reader = std::function<pairing::TypedTimetable()>;
    using Writer = std::function<void(const pairing::TypedTimetable&)>;

    // `read` gives the window's timetable now; `write` puts one into the window.
    TimetableHistory(Reader read, Writer write, QObject* parent);

    // The timetable as of the last step.
    const pairing::TypedTimetable& recorded() const { return history_.recorded(); }
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Whether the recorded timetable differs from the one last saved or opened.
    bool isModified() const { return history_.isModified(); }
    void markSaved() { history_.markSaved(); }

    // Makes the window's timetable now the start of the history, with no step to undo.
    void restart();
    // Records what changed since the last step as one step named `what`; nothing when nothing did.
    void record(const QString& what);
    // Runs `change` (which may change many cells, each of them announcing it) as one step.
    void asOneStep(const QString& what, const std::function<void()>& change);
    // Puts `typed` into the window as one step; `places` says where its flights went.
    void replace(const pairing::TypedTimetable& typed, const QString& what,
                 const windowlogic::ColumnPlaces& places = windowlogic::ColumnPlaces::unchanged());
    // Where the flights went in the last step, undo or redo.
    const windowlogic::ColumnPlaces& lastPlaces() const { return history_.lastPlaces(); }

public slots:
    void undo();
    void redo();

signals:
    // The recorded timetable changed: a new step, an undo or a redo.
    void recordedChanged();
    void canUndoChanged(bool can);
    void canRedoChanged(bool can);

private:
    void put(const pairing::TypedTimetable& typed);
    void announce();

    Reader read_;
    Writer write_;
    windowlogic::EditHistory history_;
    bool writing_ = false; // the window's own change announcements are not new steps then
};
