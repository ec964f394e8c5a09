#pragma once

// The planner's work in the background, the same in both windows: one computation of the
// timetable's figures at a time, edits that come faster than it coalescing into the latest
// timetable, answers of a timetable since changed dropped, and searches (Improve) beside it.
// Workers run below the window's thread. Their answers reach the window on its own thread
// through the one call each window gives: a queued call in Qt, a posted message on Windows.

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace windowlogic {

class BackgroundWork {
public:
    struct Calls {
        // Runs the call later on the window's thread; may be called from any thread.
        std::function<void(std::function<void()>)> onWindow;
        // Lowers the calling worker thread below the window's; may be empty.
        std::function<void()> belowTheWindow;
    };
    // What a worker is given: whether its timetable is still the latest, and a way to answer.
    class Job {
    public:
        // Whether a later timetable has been submitted since this job's. Any thread. O(1).
        bool stale() const { return latest_->load() != generation_; }
        // Runs `show` on the window's thread, unless the timetable has changed by then.
        void answer(std::function<void()> show) const;
        // Runs `show` on the window's thread whatever has changed.
        void post(std::function<void()> show) const;
        int generation() const { return generation_; }

    private:
        friend class BackgroundWork;
        Job(const BackgroundWork& work, int generation);
        std::function<void(std::function<void()>)> onWindow_;
        std::shared_ptr<std::atomic<int>> latest_;
        int generation_;
    };
    using Work = std::function<void(const Job&)>;

    explicit BackgroundWork(Calls calls);
    // Waits for every worker: none may answer into a window that is gone.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // A new timetable: what is worked out for the one before becomes stale. Window thread. O(1).
    void changed();
    // Works out `work` for the latest timetable, after the computation under way if there is one;
    // a job waiting for it is replaced (edits coalesce). Window thread.
    void compute(Work work);
    // Runs `work` on a worker of its own at once (a search beside the computations). Window thread.
    void start(Work work);
    // Whether a computation runs or waits. Window thread. O(1).
    bool computing() const { return running_ || waiting_.has_value(); }
    // The latest timetable's number, which a job of it carries. O(1).
    int generation() const { return latest_->load(); }
    // Blocks until every worker started so far has ended; their answers are then posted, not run.
    // Window thread.
    void waitForWorkers();

private:
    void startWaiting();
    std::future<void> launch(Work work, std::function<void()> finished);

    Calls calls_;
    std::shared_ptr<std::atomic<int>> latest_ = std::make_shared<std::atomic<int>>(0);
    std::optional<Work> waiting_;
    bool running_ = false;
    std::vector<std::future<void>> workers_;
};

} // namespace windowlogic
