#pragma once

#include <chrono>

#include "platform/runtime/TimeSource.h"

namespace fw {

// The real clock: the timer counts from construction on the steady clock, the epoch comes from the system
// clock.
class SystemTimeSource : public TimeSource {
public:
    SystemTimeSource();
    std::int64_t timerMs() const override;
    std::int64_t epochMs() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace fw
