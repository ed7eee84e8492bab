/*
 * A clock that moves only when told, with a running timer and a wall time kept apart.
 */
#pragma once
// In-memory stand-in for the runtime's manual clock (see TimeSource.h).
#include <cstdint>

#include "platform/runtime/TimeSource.h"

namespace fw {

class ManualTimeSource : public TimeSource {
public:
    explicit ManualTimeSource(std::int64_t epochStartMs = 0) : epoch_(epochStartMs) {}
    std::int64_t timerMs() const override { return timer_; }
    std::int64_t epochMs() const override { return epoch_; }
    void advance(std::int64_t ms) {
        timer_ += ms;
        epoch_ += ms;
    }
    // Leaves the timer alone, so a test can change the date without any time having elapsed.
    void setEpochMs(std::int64_t ms) { epoch_ = ms; }

private:
    std::int64_t timer_ = 0;
    std::int64_t epoch_;
};

}  // namespace fw
