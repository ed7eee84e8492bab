/*
 * Renders one note at a time into a fresh mono vector. render() picks a voice by kind, and the
 * voice sizes its own output, so the length depends on the kind as well as the gate. Lead, bass
 * and keys are shaped by an Envelope, while bell and drums use exponential decays with short ramps
 * at the edges. render() then applies the velocity and closes the signal at zero.
 */
#include "sound/synth/Instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/synth/Buffer.h"
#include "sound/synth/Envelope.h"
#include "sound/synth/Filter.h"
#include "sound/synth/Noise.h"
#include "sound/synth/Oscillator.h"
#include "sound/synth/Sweep.h"

namespace zindo::synth {

namespace {

constexpr double kRate = Buffer::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Rounds up and adds one frame, so the last sample lies at or past the end of the sound: 0.5 s at
// 44.1 kHz gives 22051 frames.
std::size_t framesFor(double seconds) {
    return static_cast<std::size_t>(std::ceil(seconds * kRate)) + 1;
}

}  // namespace

// Equal temperament around note 69 at 440 Hz: note 81 gives 880 Hz, note 60 about 261.6 Hz.
double Instrument::frequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

std::vector<float> Instrument::render(int midiNote, double gate, float velocity, std::uint32_t seed) const {
    std::vector<float> out;
    const double f = frequency(midiNote);
    switch (kind_) {
        case Kind::Lead:
            out = lead(f, gate);
            break;
        case Kind::Bass:
            out = bass(f, gate);
            break;
        case Kind::Keys:
            out = keys(f, gate);
            break;
        case Kind::Bell:
            out = bell(f, gate);
            break;
        case Kind::Drums:
            // Drums get the raw note number, since it picks the drum and not a pitch.
            out = drum(midiNote, gate, seed);
            break;
    }
    for (float& s : out) {
        s *= velocity;
    }
    if (!out.empty()) {
        // A voice may stop just short of zero: the drum ramp still passes 1/44 of the level on its
        // last sample. Clearing it avoids a step at the end of the note.
        out.back() = 0.0f;
    }
    return out;
}

std::vector<float> Instrument::lead(double f, double gate) const {
    // Soft square over a triangle, with a gentle vibrato that comes in once the note has settled.
    const Envelope env(0.008, 0.12, 0.65, 0.09);
    std::vector<float> out(framesFor(env.length(gate)));
    Oscillator square(Oscillator::Wave::Square, 0.0, 3200.0);
    Oscillator body(Oscillator::Wave::Triangle);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        // No vibrato until 0.15 s, then a rise over 0.2 s: the depth is 0.2 % of the pitch at 0.25
        // s and stays at 0.4 % from 0.35 s on.
        const double depth = t < 0.15 ? 0.0 : std::min(1.0, (t - 0.15) / 0.2) * 0.004;
        const double fi = f * (1.0 + depth * std::sin(kTwoPi * 5.5 * t));
        out[i] = static_cast<float>(env.at(t, gate) * (0.45 * square.next(fi) + 0.55 * body.next(fi)));
    }
    return out;
}

std::vector<float> Instrument::bass(double f, double gate) const {
    const Envelope env(0.005, 0.18, 0.55, 0.06);
    // The buffer covers the release, 0.06 s past the gate, so the note is not cut while it still
    // sounds.
    std::vector<float> out(framesFor(env.length(gate)));
    Oscillator tri(Oscillator::Wave::Triangle);
    Oscillator square(Oscillator::Wave::Square, 0.0, 900.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        out[i] = static_cast<float>(env.at(t, gate) * (0.8 * tri.next(f) + 0.25 * square.next(f)));
    }
    return out;
}

std::vector<float> Instrument::keys(double f, double gate) const {
    // Mallet-like: a round fundamental and a bright fourth partial that dies quickly.
    const Envelope env(0.004, 0.25, 0.3, 0.12);
    std::vector<float> out(framesFor(env.length(gate)));
    Oscillator tri(Oscillator::Wave::Triangle);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        // Two octaves above the note, with a decay of its own that leaves under 2 % after 0.2 s,
        // however long the gate is.
        const double partial = 0.25 * std::exp(-t / 0.05) * std::sin(kTwoPi * 4.0 * f * t);
        out[i] = static_cast<float>(env.at(t, gate) *
                                    (0.6 * std::sin(kTwoPi * f * t) + 0.3 * tri.next(f) + partial));
    }
    return out;
}

std::vector<float> Instrument::bell(double f, double gate) const {
    // Glockenspiel: rings on after the gate, inharmonic upper partials fade first.
    const double length = std::max(gate, 0.1) + 0.9;
    // A gate below 0.1 s counts as 0.1 s, so the shortest bell lasts 1 s. The gate moves only the
    // end of the sound, not the speed of its decay.
    std::vector<float> out(framesFor(length));
    const std::size_t fadeIn = static_cast<std::size_t>(0.002 * kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        const double decay = std::exp(-t / 0.35);
        // `decay` multiplies this whole sum, so the upper partials fade faster than their own
        // constants say: 0.12 s becomes about 0.09 s.
        const double v = std::sin(kTwoPi * f * t) +
                         0.35 * std::exp(-t / 0.12) * std::sin(kTwoPi * 2.76 * f * t) +
                         0.12 * std::exp(-t / 0.05) * std::sin(kTwoPi * 5.4 * f * t);
        const double edgeIn = i < fadeIn ? static_cast<double>(i) / fadeIn : 1.0;
        // Falls from 1 to 0 over the last 50 ms. The spare frames from framesFor() can lie past
        // `length`, where this turns negative and would flip the signal; the max() below holds it
        // at zero.
        const double edgeOut = std::min(1.0, (length - t) / 0.05);
        out[i] = static_cast<float>(0.7 * v * decay * edgeIn * std::max(edgeOut, 0.0));
    }
    return out;
}

std::vector<float> Instrument::drum(int midiNote, double gate, std::uint32_t seed) const {
    Noise noise(seed);
    const std::size_t ramp = static_cast<std::size_t>(0.001 * kRate);
    // With 44-sample ramps at 44.1 kHz, the first sample is scaled by 0 and the last by 1/44.
    auto edge = [&](std::size_t i, std::size_t n) {
        const double in = i < ramp ? static_cast<double>(i) / ramp : 1.0;
        const double out = n - i < ramp ? static_cast<double>(n - i) / ramp : 1.0;
        return in * out;
    };
    if (midiNote == 36) {
        // Kick: a round sine thump falling in pitch.
        const Sweep pitch(150.0, 48.0, 0.12, 2.0);
        std::vector<float> out(framesFor(0.32));
        double phase = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = i / kRate;
            // Phase is summed in cycles because the pitch moves; multiplying the current pitch by
            // t would give a different frequency from the one the sweep asks for.
            phase += pitch.at(t) / kRate;
            const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.11);
            out[i] = static_cast<float>(body * edge(i, out.size()));
        }
        return out;
    }
    if (midiNote == 38) {
        // Snare: band of noise over a short tone.
        std::vector<float> out(framesFor(0.22));
        Filter band(Filter::Mode::BandPass, 1900.0, 0.7);
        Filter air(Filter::Mode::HighPass, 5000.0);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = i / kRate;
            // One noise sample feeds both filters, so white() advances once per frame.
            const float n = noise.white();
            const double tone = 0.5 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.04);
            const double rattle = (1.2 * band.process(n) + 0.25 * air.process(n)) * std::exp(-t / 0.065);
            out[i] = static_cast<float>((tone + rattle) * edge(i, out.size()));
        }
        return out;
    }
    // Hats: high noise, closed (42) or open (46, rings for the gate).
    const bool open = midiNote == 46;
    // Any note but 36, 38 and 46 ends up as a closed hat. An open hat held 0.5 s gets 0.25 s here;
    // gates up to 0.16 s get the 0.08 s floor.
    const double tau = open ? std::max(0.08, gate * 0.5) : 0.022;
    // Five time constants bring the level down to about 0.7 %, so the cut is barely heard; a
    // closed hat lasts 0.11 s.
    std::vector<float> out(framesFor(tau * 5.0));
    Filter high(Filter::Mode::HighPass, 7500.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        out[i] =
            static_cast<float>(0.6 * high.process(noise.white()) * std::exp(-t / tau) * edge(i, out.size()));
    }
    return out;
}

}  // namespace zindo::synth
