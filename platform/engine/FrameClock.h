#pragma once

#include "platform/core/IClock.h"

namespace fw {

// Counts the time handed to the frames it is advanced by.
class FrameClock : public IClock {
public:
    double milliseconds() const override { return seconds_ * 1000.0; }
    double seconds() const { return seconds_; }
    void advance(double seconds) { seconds_ += seconds; }

private:
    double seconds_ = 0.0;
};

}  // namespace fw
