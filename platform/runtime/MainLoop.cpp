#include "platform/runtime/MainLoop.h"

#include <stdexcept>
#include <vector>

#include "platform/core/Saturating.h"
#include "platform/core/UncaughtErrors.h"

namespace fw {

namespace {
std::shared_ptr<MainLoop>& installedLoop() {
    static std::shared_ptr<MainLoop> loop;
    return loop;
}
}  // namespace

MainLoop::TaskId MainLoop::post(std::function<void()> fn, std::int64_t delayMs) {
    if (!fn) {
        throw std::invalid_argument("MainLoop::post: empty task");
    }
    TaskId id = ++lastId_;
    // A delay from outside (a scripted latency, a stored date) may be huge: the due time stops at the end
    // of time rather than wrap into the past.
    std::int64_t due = Saturating::add(now_, delayMs > 0 ? delayMs : std::int64_t{0});
    tasks_.emplace(Key{due, id}, std::move(fn));
    dueById_.emplace(id, due);
    return id;
}

bool MainLoop::cancel(TaskId id) {
    auto it = dueById_.find(id);
    if (it == dueById_.end()) {
        return false;
    }
    tasks_.erase(Key{it->second, id});
    dueById_.erase(it);
    return true;
}

std::int64_t MainLoop::nextDueMs() const {
    return tasks_.empty() ? -1 : tasks_.begin()->first.first;
}

void MainLoop::pump(std::int64_t nowMs) {
    if (pumping_) {
        return;  // a task that pumps the loop again would run tasks out of order
    }
    pumping_ = true;
    if (nowMs > now_) {
        now_ = nowMs;
    }
    // Pollers: a snapshot, so a poller may add or remove pollers.
    std::vector<PollerId> ids;
    ids.reserve(pollers_.size());
    for (auto& [id, fn] : pollers_) {
        ids.push_back(id);
    }
    for (PollerId id : ids) {
        auto it = pollers_.find(id);
        if (it != pollers_.end()) {
            auto fn = it->second;  // the poller may remove itself while it runs
            UncaughtErrors::guard("main-loop poller", fn);
        }
    }
    // Tasks posted before this point and due by now, in due order then posting order.
    const TaskId lastBefore = lastId_;
    while (!tasks_.empty()) {
        auto it = tasks_.begin();
        if (it->first.first > now_ || it->first.second > lastBefore) {
            break;
        }
        auto fn = std::move(it->second);
        dueById_.erase(it->first.second);
        tasks_.erase(it);
        UncaughtErrors::guard("main-loop task", fn);
    }
    pumping_ = false;
}

MainLoop::PollerId MainLoop::addPoller(std::function<void()> poll) {
    PollerId id = ++lastPoller_;
    pollers_.emplace(id, std::move(poll));
    return id;
}

bool MainLoop::removePoller(PollerId id) {
    return pollers_.erase(id) > 0;
}

MainLoop& MainLoop::instance() {
    auto& loop = installedLoop();
    if (!loop) {
        throw std::logic_error("MainLoop::instance: no main loop installed");
    }
    return *loop;
}

void MainLoop::setInstance(std::shared_ptr<MainLoop> loop) {
    installedLoop() = std::move(loop);
}

}  // namespace fw
