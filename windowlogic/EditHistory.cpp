#include "EditHistory.h"

#include <cassert>

namespace windowlogic {
namespace {
const std::string NoStep;
}

EditHistory::EditHistory(pairing::TypedTimetable start) : recorded_(std::move(start)), saved_(recorded_) {}

void EditHistory::restart(pairing::TypedTimetable now)
{
    steps_.clear();
    done_ = 0;
    recorded_ = std::move(now);
}

bool EditHistory::record(pairing::TypedTimetable now, std::string what)
{
    if (now == recorded_)
        return false;
    steps_.resize(done_);
    steps_.push_back(Step{recorded_, now, std::move(what)});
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
    return recorded_;
}

const pairing::TypedTimetable& EditHistory::redo()
{
    assert(canRedo());
    recorded_ = steps_[done_].after;
    ++done_;
    return recorded_;
}

} // namespace windowlogic
