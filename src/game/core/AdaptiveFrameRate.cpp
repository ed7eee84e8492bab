#include "game/core/AdaptiveFrameRate.h"

#include <algorithm>

namespace zindo {

AdaptiveFrameRate::AdaptiveFrameRate(std::int32_t initialRate)
    : gameFrameRate(std::max(initialRate, 1)), _wantedFPS(std::max(initialRate, 1)) {}

void AdaptiveFrameRate::record(double passedTime) {
    _pastFrameFPS[static_cast<std::size_t>(_fpsCounter)] = passedTime;
    ++_fpsCounter;
    if (_fpsCounter < WINDOW) {
        return;
    }
    _fpsCounter = 0;
    double sum = 0;
    for (double t : _pastFrameFPS) {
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
        _wantedFPS = std::max(_wantedFPS - RATE_STEP, MIN_FPS);
    } else if (measured > gameFrameRate + DEAD_BAND) {
        _wantedFPS = std::min(_wantedFPS + RATE_STEP, MAX_FPS);
    }
    if (gameFrameRate > _wantedFPS) {
        --gameFrameRate;
    } else if (gameFrameRate < _wantedFPS) {
        ++gameFrameRate;
    }
}

}  // namespace zindo
