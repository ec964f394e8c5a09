/*
 * Runs work on std::async threads and hands answers to the window's thread. The shared counter
 * latest_ numbers the timetables: changed() raises it, a job keeps the number it was launched
 * with, and answer() drops what has fallen behind. compute() allows one running job and one
 * waiting, while start() launches at once.
 */
#include "BackgroundWork.h"

#include <algorithm>
#include <chrono>

namespace windowlogic {

BackgroundWork::Job::Job(const BackgroundWork& work, int generation)
    : onWindow_(work.calls_.onWindow), latest_(work.latest_), generation_(generation)
{
}

void BackgroundWork::Job::answer(std::function<void()> show) const
{
    onWindow_([latest = latest_, generation = generation_, show = std::move(show)] {
        // Compared when the call runs, not when it is queued: an answer of job 4 still in the
        // queue when changed() makes the number 5 shows nothing.
        if (latest->load() == generation)
            show();
    });
}

void BackgroundWork::Job::post(std::function<void()> show) const
{
    onWindow_(std::move(show));
}

BackgroundWork::BackgroundWork(Calls calls) : calls_(std::move(calls)) {}

BackgroundWork::~BackgroundWork()
{
    waitForWorkers();
}

void BackgroundWork::changed()
{
    latest_->fetch_add(1);
    // Workers that have ended are let go of.
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(),
                                  [](const std::future<void>& worker) {
                                      // Only asks, without waiting. Erasing the std::async future
                                      // of an unfinished worker would block the window until it
                                      // ended.
                                      return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                                  }),
                   workers_.end());
}

void BackgroundWork::compute(Work work)
{
    waiting_ = std::move(work);
    startWaiting();
}

void BackgroundWork::startWaiting()
{
    if (running_ || !waiting_)
        return;
    running_ = true;
    Work work = std::move(*waiting_);
    waiting_.reset();
    // The next waits until this one's answers are on the window's thread, and starts there.
    workers_.push_back(launch(std::move(work), [this] {
        // Arrives through post(), not answer(): dropped as stale, it would leave running_ true and
        // no later computation would start.
        running_ = false;
        startWaiting();
    }));
}

void BackgroundWork::start(Work work)
{
    workers_.push_back(launch(std::move(work), {}));
}

std::future<void> BackgroundWork::launch(Work work, std::function<void()> finished)
{
    const Job job(*this, latest_->load());
    return std::async(std::launch::async, [job, below = calls_.belowTheWindow, work = std::move(work),
                                           finished = std::move(finished)] {
        if (below)
            below();
        work(job);
        if (finished)
            job.post(finished);
    });
}

void BackgroundWork::waitForWorkers()
{
    for (std::future<void>& worker : workers_)
        worker.wait();
}

} // namespace windowlogic
