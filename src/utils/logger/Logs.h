#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/IEventLog.h"
#include "platform/runtime/TimeSource.h"
#include "utils/logger/LogEvent.h"
#include "utils/logger/TimeBasedLogEvent.h"
#include "utils/logger/trackers/ATracker.h"

namespace zindo {

// The one event log: events with parameters, timed events, counters and errors. Events are recorded in
// memory for the whole run and forwarded to every registered tracker. It is also the event log that the
// progress store and the shop are given (IEventLog).
class Logs : public IEventLog {
public:
    Logs(const Logs&) = delete;
    Logs& operator=(const Logs&) = delete;

    static Logs& getInstance();

    // The clock whose timer (milliseconds since application start) stamps the records; until one is set,
    // or after nullptr, every stamp is 0. The clock must outlive its use here.
    void setTimeSource(const fw::TimeSource* clock) { clock_ = clock; }

    void addTracker(std::shared_ptr<ATracker> tracker, bool activate = true);
    void removeTracker(const std::shared_ptr<ATracker>& tracker);
    void activateTrackers();
    void deactivateTrackers();

    // A null data stands for an empty object. With count, the event also counts under its own name.
    void logEvent(const std::string& name, const nlohmann::json& data, bool count);
    void logEvent(const std::string& name, const nlohmann::json& data) override {
        logEvent(name, data, false);
    }
    void logEvent(const std::string& name) { logEvent(name, nullptr, false); }
    // Throws "An timeBased Log Event is already running with this name " + name when one runs.
    void logTimeBasedEvent(const std::string& name, const nlohmann::json& data) override;
    void logTimeBasedEvent(const std::string& name) { logTimeBasedEvent(name, nlohmann::json::object()); }
    // Throws " No time based log event was running with this name " + name when none runs.
    void stopTimeBasedEvent(const std::string& name) override;
    void logError(const std::string& name, const std::string& msg);

    void countInfo(const std::string& name);
    void resetCountInfo(const std::string& name);
    std::int32_t getCountInfo(const std::string& name, bool reset = false);

    // The records of that name, in the order logged (a new list, empty when there is none).
    std::vector<std::shared_ptr<const LogEvent>> getEvent(const std::string& name) const;
    bool isRunning(const std::string& name) const { return runningTBLE_.count(name) != 0; }

    // Forgets every record, counter, running timed event and tracker (a fresh log for tests).
    void reset();

private:
    Logs() = default;
    std::int32_t now() const;
    // The trackers as they are at the start of a call, so a tracker list changed by a tracker does not
    // disturb the walk.
    std::vector<std::shared_ptr<ATracker>> trackers() const { return trackerList_; }

    const fw::TimeSource* clock_ = nullptr;
    std::map<std::string, std::shared_ptr<TimeBasedLogEvent>> runningTBLE_;
    std::map<std::string, std::int32_t> countInfo_;
    std::vector<std::shared_ptr<const LogEvent>> eventList_;
    std::vector<std::shared_ptr<ATracker>> trackerList_;
};

}  // namespace zindo
