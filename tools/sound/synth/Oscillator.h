#pragma once

#include "sound/synth/Filter.h"

namespace zindo::synth {

// One band-limited oscillator. Square and saw edges are smoothed (polyBLEP) and pass a soft low-pass,
// so they sound round rather than buzzy. The frequency is given at every sample, so sweeps and vibrato
// are just changing arguments.
class Oscillator {
public:
    enum class Wave { Sine, Triangle, Square, Saw };

    // `softCutoffHz` applies to square and saw only.
    explicit Oscillator(Wave wave, double startPhase = 0.0, double softCutoffHz = 3500.0);

    float next(double frequencyHz);
    double phase() const { return phase_; }

private:
    Wave wave_;
    double phase_;
    Filter soft_;
};

}  // namespace zindo::synth
