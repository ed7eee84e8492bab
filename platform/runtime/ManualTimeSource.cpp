/*
 * Keeps two counters that advance() moves together: a timer from 0 and a date from a chosen start.
 */
#include "platform/runtime/ManualTimeSource.h"

#include <stdexcept>

namespace fw {

ManualTimeSource::ManualTimeSource(std::int64_t epochStartMs) : epochMs_(epochStartMs) {}

std::int64_t ManualTimeSource::timerMs() const {
    return timerMs_;
}

std::int64_t ManualTimeSource::epochMs() const {
    return epochMs_;
}

void ManualTimeSource::advance(std::int64_t ms) {
    if (ms < 0) {
        throw std::invalid_argument("ManualTimeSource::advance: negative step");
    }
    timerMs_ += ms;
    epochMs_ += ms;
}

// Moves the date alone, in either direction, so timer intervals are unaffected.
void ManualTimeSource::setEpochMs(std::int64_t ms) {
    epochMs_ = ms;
}

}  // namespace fw
