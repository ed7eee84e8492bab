#pragma once

#include <cstdint>

namespace fw {

// The clock injected wherever code needs the time. Game logic never reads the wall clock directly.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual std::int64_t timerMs() const = 0;  // milliseconds since application start
    virtual std::int64_t epochMs() const = 0;  // milliseconds since 1970-01-01 UTC
    static TimeSource& system();               // steady clock + system clock
};

}  // namespace fw

// The manual clock is declared with the interface so that tests need one include.
#include "platform/runtime/ManualTimeSource.h"
