/*
 * Gives the event log one set of hooks with empty bodies, so a tracker overrides just those it
 * needs. Logs holds its trackers through this base and calls the hooks as events come in.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zindo {

// The base of the event log's trackers: every operation does nothing here.
class ATracker {
public:
    virtual ~ATracker() = default;

    virtual void activate() {}
    virtual void deactivate() {}
    virtual void logEvent(const std::string& eventName, const nlohmann::json& data = nullptr) {
        (void)eventName;
        (void)data;
    }
    virtual void startTimeBasedEvent(const std::string& eventName, const nlohmann::json& data = nullptr) {
        (void)eventName;
        (void)data;
    }
    // Logs stops an event by name alone, so an override called from there receives the null given
    // by this default.
    virtual void stopTimeBasedEvent(const std::string& eventName, const nlohmann::json& data = nullptr) {
        (void)eventName;
        (void)data;
    }
    virtual void logError(const std::string& errorName, const std::string& message) {
        (void)errorName;
        (void)message;
    }
};

}  // namespace zindo
