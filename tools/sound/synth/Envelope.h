#pragma once

namespace zindo::synth {

// Attack-decay-sustain-release envelope. The gate is the time the note is held; the release starts at
// the gate (or wherever the attack/decay had got to) and falls to zero.
class Envelope {
public:
    Envelope(double attack, double decay, double sustain, double release);

    // Level at `t` seconds after the note started, for a note held `gate` seconds. Zero before the start
    // and after the release.
    double at(double t, double gate) const;
    // The time after which the level stays zero.
    double length(double gate) const { return gate + release_; }

private:
    double held(double t) const;

    double attack_;
    double decay_;
    double sustain_;
    double release_;
};

}  // namespace zindo::synth
