/*
 * Keeps plain events and timed events in separate lists, with a set of running names that decides
 * whether a timed start or stop is accepted.
 */
#pragma once
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/IEventLog.h"

namespace zindo::testing {

// Records every event; timed events follow the event log's rules (one running per name, else a throw).
class RecordingEventLog : public IEventLog {
public:
    void logEvent(const std::string& name, const nlohmann::json& data) override {
        events.emplace_back(name, data);
    }
    void logTimeBasedEvent(const std::string& name, const nlohmann::json& data) override {
        // The insert both tests and marks the name, and a refused start throws before it reaches
        // `timedStarts`.
        if (!running.insert(name).second) {
            throw std::runtime_error("An timeBased Log Event is already running with this name " + name);
        }
        timedStarts.emplace_back(name, data);
    }
    void stopTimeBasedEvent(const std::string& name) override {
        // Erasing frees the name, so the same event can be started again after its stop.
        if (running.erase(name) == 0) {
            throw std::runtime_error(" No time based log event was running with this name " + name);
        }
        timedStops.push_back(name);
    }

    // Covers plain events only, in logging order and with repeats kept.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, data] : events) {
            out.push_back(name);
        }
        return out;
    }

    std::vector<std::pair<std::string, nlohmann::json>> events;
    std::vector<std::pair<std::string, nlohmann::json>> timedStarts;
    std::vector<std::string> timedStops;
    std::set<std::string> running;
};

}  // namespace zindo::testing
