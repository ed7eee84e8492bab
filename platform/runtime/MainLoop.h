#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace fw {

// The main-loop task queue. The frame loop calls pump() once per frame with the timer value; posted tasks run
// from there, never synchronously inside post(). A task posted while a pump runs waits for the next pump,
// so a task that posts itself again cannot hold a frame. Pollers (the network) run at the start of each pump.
// Every task and poller runs inside the uncaught-error guard. Main thread only.
class MainLoop {
public:
    using TaskId = std::uint64_t;
    using PollerId = std::uint64_t;

    TaskId post(std::function<void()> fn, std::int64_t delayMs = 0);
    // Cancels a task that has not run yet; false when it already ran or was never posted.
    bool cancel(TaskId id);

    void pump(std::int64_t nowMs);

    PollerId addPoller(std::function<void()> poll);
    bool removePoller(PollerId id);

    std::int64_t nowMs() const { return now_; }
    std::size_t pendingTasks() const { return tasks_.size(); }
    // The due time of the earliest task, or -1 when none waits.
    std::int64_t nextDueMs() const;

    // The application's loop, set by the app at start-up (tests make their own).
    static MainLoop& instance();
    static void setInstance(std::shared_ptr<MainLoop> loop);

private:
    using Key = std::pair<std::int64_t, TaskId>;  // due time, then posting order
    std::map<Key, std::function<void()>> tasks_;
    std::unordered_map<TaskId, std::int64_t> dueById_;
    std::map<PollerId, std::function<void()>> pollers_;
    std::int64_t now_ = 0;
    TaskId lastId_ = 0;
    PollerId lastPoller_ = 0;
    bool pumping_ = false;
};

}  // namespace fw
