/*
 * Records events in memory and passes them on to the trackers. A plain event goes straight into
 * eventList_; a timed one waits in runningTBLE_ under its name until it is stopped and then moves
 * to eventList_ with its duration, so getEvent does not find it while it runs. The forwarding
 * loops walk a copy of the tracker list, and now() stamps the records with the clock given to
 * setTimeSource.
 */
#include "utils/logger/Logs.h"

#include <algorithm>
#include <stdexcept>

#include "debug/Debug.h"
#include "platform/core/Int32.h"

namespace zindo {

namespace {
// The data as JSON text for the trace; bytes that are not UTF-8 are replaced rather than refused.
std::string traceText(const nlohmann::json& data) {
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

Logs& Logs::getInstance() {
    static Logs logs;
    return logs;
}

std::int32_t Logs::now() const {
    return clock_ ? fw::toInt32(static_cast<double>(clock_->timerMs())) : 0;
}

void Logs::addTracker(std::shared_ptr<ATracker> tracker, bool activate) {
    if (!tracker) {
        return;
    }
    trackerList_.push_back(tracker);
    if (activate) {
        // The tracker is already listed at this point, so an event it logs from activate reaches
        // it too.
        tracker->activate();
    }
}

void Logs::removeTracker(const std::shared_ptr<ATracker>& tracker) {
    auto it = std::find(trackerList_.begin(), trackerList_.end(), tracker);
    if (it != trackerList_.end()) {
        trackerList_.erase(it);
    }
}

void Logs::activateTrackers() {
    for (const auto& t : trackers()) {
        t->activate();
    }
}

void Logs::deactivateTrackers() {
    for (const auto& t : trackers()) {
        t->deactivate();
    }
}

void Logs::logEvent(const std::string& name, const nlohmann::json& data, bool count) {
    const nlohmann::json params = data.is_null() ? nlohmann::json::object() : data;
    Debug::log("logEvent:" + name + " " + traceText(params));
    // Recorded before forwarding, so an event that a tracker logs in answer to this one comes
    // after it in the list.
    eventList_.push_back(std::make_shared<LogEvent>(name, params, now()));
    for (const auto& t : trackers()) {
        t->logEvent(name, params);
    }
    if (count) {
        countInfo(name);
    }
}

void Logs::logTimeBasedEvent(const std::string& name, const nlohmann::json& data) {
    const nlohmann::json params = data.is_null() ? nlohmann::json::object() : data;
    Debug::log("startTimeBasedEvent:" + name + " " + traceText(params));
    if (runningTBLE_.count(name) != 0) {
        throw std::logic_error("An timeBased Log Event is already running with this name " + name);
    }
    for (const auto& t : trackers()) {
        t->startTimeBasedEvent(name, params);
    }
    // Stored only after the trackers were told: isRunning is still false during their calls, and a
    // tracker that throws leaves no record behind.
    runningTBLE_[name] = std::make_shared<TimeBasedLogEvent>(name, params, now());
}

void Logs::stopTimeBasedEvent(const std::string& name) {
    Debug::log("stopTimeBasedEvent:" + name);
    auto it = runningTBLE_.find(name);
    if (it == runningTBLE_.end()) {
        throw std::logic_error(" No time based log event was running with this name " + name);
    }
    for (const auto& t : trackers()) {
        t->stopTimeBasedEvent(name);
    }
    // A tracker may have started or stopped timed events meanwhile: look the record up again.
    it = runningTBLE_.find(name);
    // When a tracker has already stopped this event, its record is in eventList_, and completing
    // it again would throw.
    if (it == runningTBLE_.end()) {
        return;
    }
    // The handle is copied first because the erase destroys the one held by the map.
    std::shared_ptr<TimeBasedLogEvent> record = it->second;
    runningTBLE_.erase(it);
    record->complete(now());
    eventList_.push_back(record);
}

void Logs::logError(const std::string& name, const std::string& msg) {
    for (const auto& t : trackers()) {
        t->logError(name, msg);
    }
    Debug::log("logError:" + name + " " + msg);
}

void Logs::countInfo(const std::string& name) {
    auto& value = countInfo_[name];
    // The sum is made unsigned because signed overflow is undefined: 2147483647 plus 1 wraps to
    // -2147483648.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u);
}

void Logs::resetCountInfo(const std::string& name) {
    countInfo_[name] = 0;
}

std::int32_t Logs::getCountInfo(const std::string& name, bool reset) {
    auto it = countInfo_.find(name);
    // A name that was never counted reads as 0 and, without reset, gets no entry.
    const std::int32_t value = it == countInfo_.end() ? 0 : it->second;
    if (reset) {
        countInfo_[name] = 0;
    }
    return value;
}

std::vector<std::shared_ptr<const LogEvent>> Logs::getEvent(const std::string& name) const {
    std::vector<std::shared_ptr<const LogEvent>> found;
    for (const auto& e : eventList_) {
        if (e->getName() == name) {
            found.push_back(e);
        }
    }
    return found;
}

// The clock is kept, so later records are still stamped.
void Logs::reset() {
    runningTBLE_.clear();
    countInfo_.clear();
    eventList_.clear();
    trackerList_.clear();
}

}  // namespace zindo
