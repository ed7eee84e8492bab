#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zindo {

// Starts and stops the event log's timed events from event handlers. The log refuses a second start of a
// running event and a stop of one that does not run by throwing; here such a misuse is reported to the
// log as an error ("timedEvent") and the handler goes on.
class TimedEvent {
public:
    TimedEvent() = delete;

    // True when the event was started.
    static bool start(const std::string& name, const nlohmann::json& data = nlohmann::json::object());
    // True when a running event was stopped.
    static bool stop(const std::string& name);
    // Stops the event only when it runs (nothing is reported otherwise).
    static void stopIfRunning(const std::string& name);

    static inline const std::string ERROR_NAME = "timedEvent";
};

}  // namespace zindo
