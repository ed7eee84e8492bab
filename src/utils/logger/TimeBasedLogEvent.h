#pragma once

#include "utils/logger/LogEvent.h"

namespace zindo {

// The record of a timed event: its time is the start, and its duration is known once completed.
class TimeBasedLogEvent : public LogEvent {
public:
    TimeBasedLogEvent(std::string name, nlohmann::json data, std::int32_t startTime);

    // Sets the duration to nowMs minus the start. A second completion throws
    // "LogEvent already completed :" followed by the name, and changes nothing.
    void complete(std::int32_t nowMs);
    // -1 until completed.
    std::int32_t getDuration() const { return duration_; }

private:
    std::int32_t duration_ = -1;
    bool completed_ = false;
};

}  // namespace zindo
