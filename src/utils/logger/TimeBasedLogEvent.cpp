/*
 * Closes a timed event once, storing the completion time minus the start time. A start at
 * 2147483647 and an end one millisecond later, stamped -2147483648, still give a duration of 1.
 */
#include "utils/logger/TimeBasedLogEvent.h"

#include <stdexcept>

namespace zindo {

TimeBasedLogEvent::TimeBasedLogEvent(std::string name, nlohmann::json data, std::int32_t startTime)
    : LogEvent(std::move(name), std::move(data), startTime) {}

void TimeBasedLogEvent::complete(std::int32_t nowMs) {
    if (completed_) {
        throw std::logic_error("LogEvent already completed :" + getName());
    }
    // 32-bit arithmetic that wraps instead of overflowing.
    duration_ =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(nowMs) - static_cast<std::uint32_t>(getTime()));
    completed_ = true;
}

}  // namespace zindo
