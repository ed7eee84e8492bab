#pragma once

#include "platform/core/IClock.h"

namespace zindo::test {

// A clock tests move by hand (or a TestStage moves by its step each frame).
class FakeClock : public fw::IClock {
public:
    explicit FakeClock(double startMilliseconds = 0.0) : ms_(startMilliseconds) {}
    double milliseconds() const override { return ms_; }
    void set(double milliseconds) { ms_ = milliseconds; }
    void advanceSeconds(double seconds) { ms_ += seconds * 1000.0; }

private:
    double ms_;
};

}  // namespace zindo::test
