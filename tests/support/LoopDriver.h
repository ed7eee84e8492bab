#pragma once

#include <cstdint>

#include "platform/runtime/MainLoop.h"
#include "platform/runtime/TimeSource.h"

namespace zindo::test {

// Drives a main loop and a manual clock together in fixed steps, as the frame loop does.
class LoopDriver {
public:
    explicit LoopDriver(std::int64_t epochStartMs = 1'700'000'000'000, std::int64_t stepMs = 10);

    fw::MainLoop& loop() { return loop_; }
    fw::ManualTimeSource& time() { return time_; }

    // Advances the clock by ms in steps, pumping the loop after each step.
    void run(std::int64_t ms);
    // Pumps once at the current time.
    void pump();

private:
    fw::MainLoop loop_;
    fw::ManualTimeSource time_;
    std::int64_t stepMs_;
};

}  // namespace zindo::test
