#pragma once

#include <cstdint>

#include "platform/runtime/TimeSource.h"

namespace fw {

// A clock that moves only when told to: tests and deterministic headless runs.
class ManualTimeSource : public TimeSource {
public:
    explicit ManualTimeSource(std::int64_t epochStartMs = 0);
    std::int64_t timerMs() const override;
    std::int64_t epochMs() const override;
    // Moves both clocks forward; a negative step is refused (the timer never goes back).
    void advance(std::int64_t ms);
    void setEpochMs(std::int64_t ms);

private:
    std::int64_t timerMs_ = 0;
    std::int64_t epochMs_ = 0;
};

}  // namespace fw
