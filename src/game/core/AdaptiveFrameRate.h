#pragma once

#include <array>
#include <cstdint>

namespace zindo {

// The step rate of the game loop, adapted to how fast the device renders: every 5 frames the measured
// rate moves the wanted rate by 5 (within 30..60) when it lies more than 5 away from the step rate, and the
// step rate moves by 1 toward the wanted rate. Run controllers share it so their loops adapt alike.
class AdaptiveFrameRate {
public:
    static constexpr std::int32_t MIN_FPS = 30;
    static constexpr std::int32_t MAX_FPS = 60;
    static constexpr std::int32_t WINDOW = 5;
    static constexpr double DEAD_BAND = 5;
    static constexpr std::int32_t RATE_STEP = 5;

    explicit AdaptiveFrameRate(std::int32_t initialRate);

    // Stores one frame's passed time (seconds); adapts when the window is full.
    void record(double passedTime);
    // The step of this frame, 1 / step rate.
    double step() const { return 1.0 / gameFrameRate; }
    std::int32_t wantedFps() const { return wantedFPS_; }
    std::int32_t filled() const { return fpsCounter_; }

    std::int32_t gameFrameRate;

private:
    std::int32_t wantedFPS_;
    std::array<double, WINDOW> pastFrameFPS_{};
    std::int32_t fpsCounter_ = 0;
};

}  // namespace zindo
