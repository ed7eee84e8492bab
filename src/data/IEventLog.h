#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace zindo {

// The calls that the progress store, the shop and the reminders make on the application's event log:
// named events with parameters, and timed events started and stopped by name.
class IEventLog {
public:
    virtual ~IEventLog() = default;
    virtual void logEvent(const std::string& name, const nlohmann::json& data) = 0;
    // Throws when a timed event of that name is already running.
    virtual void logTimeBasedEvent(const std::string& name, const nlohmann::json& data) = 0;
    // Throws when no timed event of that name is running.
    virtual void stopTimeBasedEvent(const std::string& name) = 0;
};

}  // namespace zindo
