#include "TimetableHistory.h"

#include <QScopedValueRollback>
#include <QUndoStack>

// One step: the timetable before and after. It is pushed after the change was made, so its
// first redo does nothing.
class TimetableStep : public QUndoCommand {
public:
    TimetableStep(TimetableHistory& history, pairing::TypedTimetable before, pairing::TypedTimetable after,
                  const QString& what)
        : QUndoCommand(what), history_(history), before_(std::move(before)), after_(std::move(after))
    {
    }

    void undo() override { history_.put(before_); }
    void redo() override
    {
        if (done_)
            history_.put(after_);
        done_ = true;
    }

private:
    TimetableHistory& history_;
    pairing::TypedTimetable before_;
    pairing::TypedTimetable after_;
    bool done_ = false;
};

TimetableHistory::TimetableHistory(Reader read, Writer write, QObject* parent)
    : QObject(parent), read_(std::move(read)), write_(std::move(write)), stack_(new QUndoStack(this))
{
}

void TimetableHistory::restart()
{
    stack_->clear();
    recorded_ = read_();
    emit recordedChanged();
}

void TimetableHistory::record(const QString& what)
{
    if (writing_)
        return;
    pairing::TypedTimetable now = read_();
    if (now == recorded_)
        return;
    stack_->push(new TimetableStep(*this, recorded_, now, what));
    recorded_ = std::move(now);
    emit recordedChanged();
}

void TimetableHistory::asOneStep(const QString& what, const std::function<void()>& change)
{
    {
        const QScopedValueRollback<bool> quiet(writing_, true);
        change();
    }
    record(what);
}

void TimetableHistory::replace(const pairing::TypedTimetable& typed, const QString& what)
{
    asOneStep(what, [&] { write_(typed); });
}

void TimetableHistory::put(const pairing::TypedTimetable& typed)
{
    {
        const QScopedValueRollback<bool> quiet(writing_, true);
        write_(typed);
    }
    recorded_ = read_();
    emit recordedChanged();
}
