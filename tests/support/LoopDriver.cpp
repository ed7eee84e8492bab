/*
 * Moves the manual clock, then pumps the loop at the new time; with 10 ms steps, run(25) advances
 * by 10, 10 and 5.
 */
#include "support/LoopDriver.h"

namespace zindo::test {

LoopDriver::LoopDriver(std::int64_t epochStartMs, std::int64_t stepMs)
    : time_(epochStartMs), stepMs_(stepMs) {}

void LoopDriver::run(std::int64_t ms) {
    while (ms > 0) {
        std::int64_t step = ms < stepMs_ ? ms : stepMs_;
        time_.advance(step);
        ms -= step;
        loop_.pump(time_.timerMs());
    }
}

void LoopDriver::pump() {
    loop_.pump(time_.timerMs());
}

}  // namespace zindo::test
