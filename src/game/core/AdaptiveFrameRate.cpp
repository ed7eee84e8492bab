#include "game/core/AdaptiveFrameRate.h"

#include <algorithm>

namespace zindo {

AdaptiveFrameRate::AdaptiveFrameRate(std::int32_t initialRate)
    : gameFrameRate(std::max(initialRate, 1)), wantedFPS_(std::max(initialRate, 1)) {}

void AdaptiveFrameRate::record(double passedTime) {
    pastFrameFPS_[static_cast<std::size_t>(fpsCounter_)] = passedTime;
    ++fpsCounter_;
    if (fpsCounter_ < WINDOW) {
        return;
    }
    fpsCounter_ = 0;
    double sum = 0;
    for (double t : pastFrameFPS_) {
        sum += t;
    }
    const double mean = sum / WINDOW;
    // A window without time (frames of no measurable duration, or a clock that went back) says nothing
    // about the device's rate.
    if (!(mean > 0)) {
        return;
    }
    const double measured = 1.0 / mean;
    if (measured < gameFrameRate - DEAD_BAND) {
        wantedFPS_ = std::max(wantedFPS_ - RATE_STEP, MIN_FPS);
    } else if (measured > gameFrameRate + DEAD_BAND) {
        wantedFPS_ = std::min(wantedFPS_ + RATE_STEP, MAX_FPS);
    }
    if (gameFrameRate > wantedFPS_) {
        --gameFrameRate;
    } else if (gameFrameRate < wantedFPS_) {
        ++gameFrameRate;
    }
}

}  // namespace zindo
