/*
 * Measures elapsed time on the steady clock, so setting the system time does not move the timer,
 * and takes calendar time from the system clock.
 */
#include "platform/runtime/SystemTimeSource.h"

namespace fw {

SystemTimeSource::SystemTimeSource() : start_(std::chrono::steady_clock::now()) {}

std::int64_t SystemTimeSource::timerMs() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

std::int64_t SystemTimeSource::epochMs() const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

TimeSource& TimeSource::system() {
    // Built on the first call; later callers share its start point.
    static SystemTimeSource clock;
    return clock;
}

}  // namespace fw
