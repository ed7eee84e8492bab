/*
 * Generates one sample per call: the wave is evaluated at the stored phase, then the phase
 * advances by frequency over sample rate and wraps into [0, 1). Square and saw are corrected
 * around their jumps and then filtered, so calls must follow sample order.
 */
#include "sound/synth/Oscillator.h"

#include <cmath>
#include <numbers>

#include "sound/synth/Buffer.h"

namespace zindo::synth {

namespace {

// Residual that removes the aliasing step of a naive edge at phase 0 (t is the phase, dt the increment).
double polyBlep(double t, double dt) {
    // Just after the wrap, t = 0 gives -1; just before it the result nears +1. A saw therefore
    // passes through 0 on both sides instead of leaping from 1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Wave wave, double startPhase, double softCutoffHz)
    : wave_(wave), phase_(startPhase - std::floor(startPhase)), soft_(Filter::Mode::LowPass, softCutoffHz) {}

float Oscillator::next(double frequencyHz) {
    const double dt = std::fabs(frequencyHz) / Buffer::kSampleRate;
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(2.0 * std::numbers::pi * phase_);
            break;
        case Wave::Triangle:
            // Starts at zero and rises, like the sine.
            value = phase_ < 0.25 ? 4.0 * phase_ : (phase_ < 0.75 ? 2.0 - 4.0 * phase_ : 4.0 * phase_ - 4.0);
            break;
        case Wave::Square: {
            value = phase_ < 0.5 ? 1.0 : -1.0;
            value += polyBlep(phase_, dt);
            // The falling edge lies at phase 0.5. Half a cycle of shift brings it to 0, where
            // polyBlep expects an edge, and the correction is subtracted because this edge goes
            // down.
            double shifted = phase_ + 0.5;
            shifted -= std::floor(shifted);
            value -= polyBlep(shifted, dt);
            value = soft_.process(static_cast<float>(value));
            break;
        }
        case Wave::Saw:
            value = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
            value = soft_.process(static_cast<float>(value));
            break;
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

}  // namespace zindo::synth
