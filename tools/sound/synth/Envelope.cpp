/*
 * Turns note time into a gain: one curve runs while the note is held, and its value at the gate is
 * then scaled down to zero.
 */
#include "sound/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace zindo::synth {

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack_(std::max(attack, 0.0)),
      decay_(std::max(decay, 0.0)),
      sustain_(std::clamp(sustain, 0.0, 1.0)),
      release_(std::max(release, 0.0)) {}

double Envelope::held(double t) const {
    // With a zero attack this test fails for t >= 0, so the division never sees zero; the decay
    // test works alike.
    if (t < attack_) {
        return t / attack_;
    }
    const double d = t - attack_;
    if (d < decay_) {
        // Exponential-looking fall from 1 to the sustain level.
        const double x = d / decay_;
        return sustain_ + (1.0 - sustain_) * (1.0 - x) * (1.0 - x);
    }
    return sustain_;
}

double Envelope::at(double t, double gate) const {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < gate) {
        return held(t);
    }
    if (release_ <= 0.0) {
        return 0.0;
    }
    const double r = (t - gate) / release_;
    if (r >= 1.0) {
        return 0.0;
    }
    // Halfway through the release, r = 0.5 leaves a quarter of the gate level.
    return held(gate) * (1.0 - r) * (1.0 - r);
}

}  // namespace zindo::synth
