#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "utils/logger/LogEvent.h"
#include "utils/logger/TimeBasedLogEvent.h"
#include "utils/logger/trackers/ATracker.h"

namespace zindo {

// The one event log: events with parameters, timed events, counters and errors. Events are recorded in
// memory for the whole run and forwarded to every registered tracker.
class Logs {
public:
    using Timer = std::function<std::int64_t()>;

    Logs(const Logs&) = delete;
    Logs& operator=(const Logs&) = delete;

    static Logs& getInstance();

    // The millisecond timer since application start that stamps the records (0 until one is set).
    void setTimer(Timer timer);

    void addTracker(std::shared_ptr<ATracker> tracker, bool activate = true);
    void removeTracker(const std::shared_ptr<ATracker>& tracker);
    void activateTrackers();
    void deactivateTrackers();

    // A null data stands for an empty object. With count, the event also counts under its own name.
    void logEvent(const std::string& name, const nlohmann::json& data = nullptr, bool count = false);
    // Throws "An timeBased Log Event is already running with this name " + name when one runs.
    void logTimeBasedEvent(const std::string& name, const nlohmann::json& data = nlohmann::json::object());
    // Throws " No time based log event was running with this name " + name when none runs.
    void stopTimeBasedEvent(const std::string& name);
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

    Timer timer_;
    std::map<std::string, std::shared_ptr<TimeBasedLogEvent>> runningTBLE_;
    std::map<std::string, std::int32_t> countInfo_;
    std::vector<std::shared_ptr<const LogEvent>> eventList_;
    std::vector<std::shared_ptr<ATracker>> trackerList_;
};

}  // namespace zindo
