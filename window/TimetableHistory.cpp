/*
 * Keeps the undo history in step with the window. A step is read from the window through read_
 * into history_, while undo and redo send a recorded timetable back through write_ and then
 * announce the new state. writing_ is raised while this class changes the window, so record()
 * calls set off by those changes add no steps.
 */
#include "TimetableHistory.h"

#include <QScopedValueRollback>

TimetableHistory::TimetableHistory(Reader read, Writer write, QObject* parent)
    : QObject(parent), read_(std::move(read)), write_(std::move(write))
{
}

void TimetableHistory::restart()
{
    history_.restart(read_());
    announce();
}

void TimetableHistory::record(const QString& what)
{
    if (!writing_ && history_.record(read_(), what.toStdString()))
        announce();
}

void TimetableHistory::asOneStep(const QString& what, const std::function<void()>& change)
{
    {
        const QScopedValueRollback<bool> quiet(writing_, true);
        change();
    }
    // Comes after the block, since record() does nothing while writing_ is true; nested inside
    // another asOneStep(), it leaves the recording to the outer one.
    record(what);
}

void TimetableHistory::replace(const pairing::TypedTimetable& typed, const QString& what,
                               const windowlogic::ColumnPlaces& places)
{
    {
        const QScopedValueRollback<bool> quiet(writing_, true);
        write_(typed);
    }
    if (history_.record(read_(), what.toStdString(), places))
        announce();
}

void TimetableHistory::undo()
{
    if (history_.canUndo())
        put(history_.undo());
}

void TimetableHistory::redo()
{
    if (history_.canRedo())
        put(history_.redo());
}

void TimetableHistory::put(const pairing::TypedTimetable& typed)
{
    const QScopedValueRollback<bool> quiet(writing_, true);
    write_(typed);
    announce();
}

void TimetableHistory::announce()
{
    emit recordedChanged();
    emit canUndoChanged(history_.canUndo());
    emit canRedoChanged(history_.canRedo());
}
