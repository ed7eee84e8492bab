#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace fw {

// The analytics service: a session, events with parameters, timed events and errors. Nothing answers.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void setAppVersion(const std::string& version) = 0;
    virtual void startSession(const std::string& appKey) = 0;
    virtual void endSession() = 0;
    virtual bool isSessionOpen() const = 0;
    virtual void logEvent(const std::string& name, const nlohmann::json& params) = 0;
    virtual void startTimedEvent(const std::string& name, const nlohmann::json& params) = 0;
    virtual void endTimedEvent(const std::string& name, const nlohmann::json& params) = 0;
    virtual void logError(const std::string& name, const std::string& message) = 0;
};

}  // namespace fw
