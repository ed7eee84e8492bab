/*
 * Filters a signal with one two-integrator loop that yields low, band and high outputs together.
 * update() derives the coefficients from cutoff and resonance, and process() moves the stored
 * state on by one sample, so samples must come in order.
 */
#include "sound/synth/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/synth/Buffer.h"

namespace zindo::synth {

Filter::Filter(Mode mode, double cutoffHz, double resonance) : mode_(mode), cutoff_(cutoffHz), q_(resonance) {
    update();
}

void Filter::setCutoff(double cutoffHz) {
    if (cutoffHz != cutoff_) {
        cutoff_ = cutoffHz;
        update();
    }
}

void Filter::setResonance(double q) {
    q_ = q;
    update();
}

void Filter::update() {
    const double nyquistSafe = Buffer::kSampleRate * 0.49;
    // tan() grows without bound towards half the sample rate; at the 0.49 limit g_ is about 32.
    const double fc = std::clamp(cutoff_, 10.0, nyquistSafe);
    g_ = std::tan(std::numbers::pi * fc / Buffer::kSampleRate);
    k_ = 1.0 / std::max(q_, 0.05);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

float Filter::process(float x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
        case Mode::LowPass:
            return static_cast<float>(v2);
        case Mode::BandPass:
            return static_cast<float>(v1);
        case Mode::HighPass:
            break;
    }
    // High-pass is the input less the damped band and the low output.
    return static_cast<float>(x - k_ * v1 - v2);
}

void Filter::reset() {
    ic1_ = 0.0;
    ic2_ = 0.0;
}

}  // namespace zindo::synth
