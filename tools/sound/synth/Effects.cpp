/*
 * Synthesises short mono effects from sines, filtered noise and a few instrument notes. Many of
 * them pass a lambda to render, which calls it once per sample in time order; rescue and trumpet
 * instead mix whole notes into a silent buffer. The lambdas capture phases, oscillators, filters
 * and noise sources that carry state from sample to sample, so these are created anew in each call
 * and must be advanced in step with the samples. The gains set the balance between layers; nothing
 * here brings a result to a fixed peak.
 */
#include "sound/synth/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "sound/synth/Echo.h"
#include "sound/synth/Envelope.h"
#include "sound/synth/Filter.h"
#include "sound/synth/Instrument.h"
#include "sound/synth/Noise.h"
#include "sound/synth/Oscillator.h"
#include "sound/synth/Reverb.h"
#include "sound/synth/Sweep.h"

namespace zindo::synth {

namespace {

// A double, so that dividing a sample index by it gives fractional seconds and not a truncated
// integer.
constexpr double kRate = Buffer::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Renders `seconds` of mono sound from a generator called once per sample with the time in seconds.
template <typename Generator>
Buffer render(double seconds, Generator&& generator) {
    Buffer out(1, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.frames(); ++i) {
        // The calls must stay in rising order of i, because the generators keep phases and filter
        // memory between samples.
        out.at(0, i) = static_cast<float>(generator(static_cast<double>(i) / kRate));
    }
    return out;
}

// Phase accumulator for a sine whose frequency changes at every sample.
class Phase {
public:
    // Returns the phase in cycles, from 0 up to 1, as it was before this step, so a new Phase
    // starts its sine at zero. At 441 Hz each call adds 0.01, a full cycle in 100 samples. Summing
    // steps keeps the wave continuous while the frequency moves, which computing sin(f * t) would
    // not. Dropping whole cycles keeps the number small and precise.
    double advance(double frequency) {
        const double p = phase_;
        phase_ += frequency / kRate;
        phase_ -= std::floor(phase_);
        return p;
    }

private:
    double phase_ = 0.0;
};

// Zero before the onset, so a layer that starts late can pass its own shifted time. After tau
// seconds 37% is left, after five tau under 1%.
double decay(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

// Linear rise over `attack` seconds, for soft onsets inside a sound.
double rise(double t, double attack) {
    return t <= 0.0 ? 0.0 : std::min(1.0, t / attack);
}

// Soft saturation of a low tone: its overtones keep a thud audible on small phone speakers.
double warm(double x) {
    // Dividing by tanh(2.5) keeps full scale at full scale while the middle is lifted: 0.5 becomes
    // about 0.86.
    return std::tanh(2.5 * x) / std::tanh(2.5);
}

// Frequency ratio of n semitones: 12 gives 2, 0 gives 1.
double semitones(double n) {
    return std::pow(2.0, n / 12.0);
}

// Variants count from 1, so 0 is refused too.
void checkVariant(int variant, int count) {
    if (variant < 1 || variant > count) {
        throw std::invalid_argument("No such sound variant");
    }
}

// A struck bell partial set, used by the chimes.
double chime(double f, double t, Phase& p1, Phase& p2, Phase& p3) {
    // The partials at 2f and 3f die away within a fraction of a second, but the base tone has no
    // decay here, so callers must supply the envelope. The three phases belong to one voice; notes
    // that overlap need a set each.
    return std::sin(kTwoPi * p1.advance(f)) + 0.3 * decay(t, 0.08) * std::sin(kTwoPi * p2.advance(2.0 * f)) +
           0.12 * decay(t, 0.04) * std::sin(kTwoPi * p3.advance(3.0 * f));
}

}  // namespace

Buffer Effects::click(int variant) {
    checkVariant(variant, 2);
    // Variant 1 is 900 Hz and variant 2 a semitone higher, about 953 Hz.
    const double f = 900.0 * semitones(variant - 1);
    Phase body;
    Phase upper;
    Noise noise(11);
    Filter knock(Filter::Mode::BandPass, 2.8 * f, 1.2);
    return render(0.09, [&](double t) {
        // The wood's pitch settles in the first milliseconds after the strike.
        const double fi = f * (1.0 + 0.12 * decay(t, 0.004));
        // Three layers fade at different speeds: body 18 ms, overtone 6 ms, noise tick 2 ms. By
        // the end at 0.09 s the body is down to e^-5, under 1%, so the cut is not heard as a step.
        const double low = std::sin(kTwoPi * body.advance(fi)) * decay(t, 0.018);
        const double high = 0.3 * std::sin(kTwoPi * upper.advance(2.71 * fi)) * decay(t, 0.006);
        const double tick = 0.5 * knock.process(noise.white()) * decay(t, 0.002);
        return low + high + tick;
    });
}

Buffer Effects::coin(int variant) {
    checkVariant(variant, 3);
    const double f = 1046.5 * semitones(2.0 * (variant - 1));  // C6, D6, E6
    const double second = 0.075;
    Phase a1, a2, a3, b1, b2, b3;
    return render(0.6, [&](double t) {
        // The first note holds its level until the second one enters at 0.075 s, then drops with a
        // 20 ms decay, so the two blend without a gap.
        const double first = chime(f, t, a1, a2, a3) * (t < second ? 1.0 : decay(t - second, 0.02));
        const double tb = t - second;
        // The second note sounds 1.5 times higher, a fifth. Its phases are not advanced before its
        // onset, so it starts from zero phase.
        const double upper =
            tb < 0.0 ? 0.0 : chime(f * 1.5, tb, b1, b2, b3) * decay(tb, 0.16) * rise(tb, 0.002);
        return 0.8 * first * rise(t, 0.002) + upper;
    });
}

Buffer Effects::jump() {
    const Sweep pitch(180.0, 720.0, 0.14, 1.5);
    Phase sine;
    Oscillator tri(Oscillator::Wave::Triangle);
    Noise noise(21);
    Filter whoosh(Filter::Mode::BandPass, 800.0, 0.9);
    const Sweep air(800.0, 3200.0, 0.18);
    return render(0.26, [&](double t) {
        // The spring wobbles a little around the rising pitch, then settles.
        const double f = pitch.at(t) * (1.0 + 0.05 * std::sin(kTwoPi * 18.0 * t) * decay(t, 0.1));
        const double env = rise(t, 0.006) * decay(t, 0.09);
        // The cutoff is set before the sample is filtered, so the noise band moves along with the
        // tone.
        whoosh.setCutoff(air.at(t));
        // Sine and triangle get the same f and so stay in unison; the weights add up to 1.
        const double tone = 0.7 * std::sin(kTwoPi * sine.advance(f)) + 0.3 * tri.next(f);
        return env * (tone + 0.35 * whoosh.process(noise.white()));
    });
}

Buffer Effects::stick() {
    const Sweep pitch(200.0, 70.0, 0.06, 1.5);
    Phase thud;
    Noise noise(31);
    Filter squish(Filter::Mode::BandPass, 1800.0, 1.4);
    const Sweep wet(1800.0, 450.0, 0.08);
    return render(0.18, [&](double t) {
        const double body =
            warm(std::sin(kTwoPi * thud.advance(pitch.at(t)))) * decay(t, 0.045) * rise(t, 0.003);
        squish.setCutoff(wet.at(t));
        // The wet layer starts 8 ms after the thud. The filter runs from the first sample all the
        // same, and rise and decay hold its output at zero until then.
        const double ts = t - 0.008;
        const double splat = 0.6 * squish.process(noise.white()) * decay(ts, 0.03) * rise(ts, 0.004);
        return body + splat;
    });
}

Buffer Effects::death() {
    const double length = 0.95;
    const Sweep pitch(520.0, 190.0, 0.8, 0.8);
    const Sweep breath(2600.0, 350.0, 0.85);
    Oscillator tone(Oscillator::Wave::Triangle);
    Noise noise(41);
    Filter puff(Filter::Mode::BandPass, 2600.0, 0.8);
    return render(length, [&](double t) {
        // Kept at 1 or below because a negative base raised to 1.5 would give NaN.
        const double x = std::min(t / length, 1.0);
        // The power curve reaches zero at the end of the sound, so no extra fade is needed.
        // Halfway through, 0.5^1.5 leaves about 0.35.
        const double env = rise(t, 0.03) * std::pow(1.0 - x, 1.5);
        const double f = pitch.at(t) * (1.0 + 0.02 * std::sin(kTwoPi * 6.0 * t));
        puff.setCutoff(breath.at(t));
        return env * (0.5 * tone.next(f) + 0.9 * puff.process(noise.white()));
    });
}

Buffer Effects::tntFire() {
    Noise noise(51);
    // Drawn from apart from the audible noise, so a change to the hiss leaves the moments of the
    // sparks alone.
    Noise events(52);
    Filter hiss(Filter::Mode::BandPass, 4500.0, 0.6);
    Filter flutterLp(Filter::Mode::LowPass, 6.0);
    Filter crackleHp(Filter::Mode::HighPass, 2000.0);
    Filter popBand(Filter::Mode::BandPass, 650.0, 2.0);
    // Strengths of 0 and ages of 1 s keep both layers silent until the first random event.
    double crackle = 0.0;
    double crackleAge = 1.0;
    double pop = 0.0;
    double popAge = 1.0;
    const double dt = 1.0 / kRate;
    return render(kFuseSeconds, [&](double t) {
        // Sparks: random crackles (about 28 a second) and rarer low pops over a fluttering hiss.
        if (events.uniform() < 28.0 * dt) {
            // A new spark replaces the strength and age of the last one, so crackles never pile
            // up. The strength lies between 0.3 and 1.
            crackle = 0.3 + 0.7 * events.uniform();
            crackleAge = 0.0;
        }
        if (events.uniform() < 3.0 * dt) {
            pop = 0.5 + 0.5 * events.uniform();
            popAge = 0.0;
        }
        crackleAge += dt;
        popAge += dt;
        // The slow flutter takes a noise sample of its own; the next one, n, is shared by hiss,
        // sparks and pops, which differ only in filter and envelope.
        const double flutter = 0.75 + 2.0 * flutterLp.process(noise.white());
        const double n = noise.white();
        const double sparks = crackle * decay(crackleAge, 0.0015) * crackleHp.process(static_cast<float>(n));
        const double pops = pop * decay(popAge, 0.006) * popBand.process(static_cast<float>(n)) * 3.0;
        return rise(t, 0.05) * (1.0 * flutter * hiss.process(static_cast<float>(n)) + 0.8 * sparks + pops);
    });
}

Buffer Effects::tntExplosion() {
    const double length = 1.8;
    const Sweep boomPitch(110.0, 38.0, 0.5, 1.5);
    const Sweep rumbleCut(1500.0, 120.0, 1.0);
    Phase boom;
    Noise noise(61);
    Filter rumble(Filter::Mode::LowPass, 1500.0, 0.8);
    Filter puff(Filter::Mode::LowPass, 3000.0);
    return render(length, [&](double t) {
        // A falling sine gives the boom its weight, and the filtered noise below adds the roar
        // with a longer decay.
        const double body =
            std::sin(kTwoPi * boom.advance(boomPitch.at(t))) * decay(t, 0.35) * rise(t, 0.008);
        rumble.setCutoff(rumbleCut.at(t));
        const double n = noise.white();
        const double roar = 2.2 * rumble.process(static_cast<float>(n)) * decay(t, 0.45) * rise(t, 0.012);
        const double first = 0.35 * puff.process(static_cast<float>(n)) * decay(t, 0.04);
        // Stays at 1 until 1.4 s, then falls in a straight line to 0 at 1.8 s; at 1.6 s it is 0.5.
        // It is applied after the tanh, so the saturation cannot bend the fade.
        const double tailOut = std::min(1.0, (length - t) / 0.4);
        // Soft saturation rounds the peak instead of a sharp crack.
        return std::tanh(1.6 * (body + roar + first)) * tailOut;
    });
}

Buffer Effects::stoneDoor() {
    const double length = 3.4;
    const double arrive = 2.95;
    Noise noise(71);
    Filter rumble(Filter::Mode::LowPass, 220.0, 0.9);
    Filter grind(Filter::Mode::BandPass, 900.0, 1.5);
    Filter wobble(Filter::Mode::LowPass, 3.0);
    Oscillator drone(Oscillator::Wave::Triangle);
    const Sweep clunkPitch(95.0, 48.0, 0.12);
    Phase clunk;
    return render(length, [&](double t) {
        // The grinding swells over 0.25 s and fades between 2.80 s and 2.95 s, so it has just gone
        // silent when the closing clunk starts. At 2.875 s the factor is 0.5.
        const double moving = rise(t, 0.25) * std::clamp((arrive - t) / 0.15, 0.0, 1.0);
        const double slow = 1.0 + 4.0 * wobble.process(noise.white());
        // The squared sine at 6.5 Hz peaks twice per cycle, about 13 times a second, and the inner
        // 0.7 Hz sine pushes the peaks around so the scrape is not mechanical.
        const double teeth =
            std::pow(std::fabs(std::sin(kTwoPi * 6.5 * t + 1.3 * std::sin(kTwoPi * 0.7 * t))), 2.0);
        const double n = noise.white();
        const double low = 3.0 * rumble.process(static_cast<float>(noise.brown()));
        const double scrape = 0.5 * grind.process(static_cast<float>(n)) * (0.4 + 0.6 * teeth) * slow;
        const double hum = 0.2 * drone.next(55.0 * (1.0 + 0.01 * std::sin(kTwoPi * 2.0 * t)));
        const double tc = t - arrive;
        // The clunk's phase and pitch sweep both begin at the arrival, and it stands outside
        // "moving", which is zero by then.
        const double stop = tc < 0.0 ? 0.0
                                     : 0.9 * std::sin(kTwoPi * clunk.advance(clunkPitch.at(tc))) *
                                           decay(tc, 0.09) * rise(tc, 0.004);
        return moving * (low + scrape + hum) + stop;
    });
}

Buffer Effects::rescue() {
    // An upward major arpeggio ringing into a held top note.
    const int notes[] = {72, 76, 79, 84, 88, 91};
    const double step = 0.07;
    const Instrument keys(Instrument::Kind::Keys);
    const Instrument bell(Instrument::Kind::Bell);
    Buffer dry(1, static_cast<std::size_t>(1.4 * kRate));
    for (int i = 0; i < 6; ++i) {
        const bool last = i == 5;
        // The short gate of 0.09 s outlasts the step of 0.07 s, so neighbouring notes overlap; the
        // last is held for 0.45 s.
        const double gate = last ? 0.45 : 0.09;
        const auto at = static_cast<std::size_t>(i * step * kRate);
        // Keys and bell play the same note from the same frame, the bell at half the level.
        // Whatever rings past 1.4 s is dropped by mixMono.
        dry.mixMono(keys.render(notes[i], gate, 1.0f, 0), at, 0.7f);
        dry.mixMono(bell.render(notes[i], gate, 1.0f, 0), at, 0.35f);
    }
    // These settings give five repeats, so the result is about 0.7 s longer than the dry buffer.
    return Echo(0.14, 0.3, 0.3).apply(dry);
}

Buffer Effects::trumpet() {
    // "Ta-ta-ta-taa ta-taaa" on a brassy voice whose tone opens as each note starts.
    struct Blast {
        double start;
        double gate;
        std::vector<int> midi;
    };
    const std::vector<Blast> score = {{0.00, 0.09, {67}}, {0.12, 0.09, {67}}, {0.24, 0.09, {67}},
                                      {0.36, 0.32, {72}}, {0.72, 0.12, {67}}, {0.88, 0.62, {72, 76, 64}}};
    Buffer dry(1, static_cast<std::size_t>(1.7 * kRate));
    const Envelope env(0.02, 0.1, 0.8, 0.08);
    for (const Blast& b : score) {
        // Each note of a chord gets its own oscillator and filter, so their states do not mix.
        for (std::size_t v = 0; v < b.midi.size(); ++v) {
            const double f = Instrument::frequency(b.midi[v]);
            Oscillator saw(Oscillator::Wave::Saw, 0.13 * static_cast<double>(v), 8000.0);
            Filter tone(Filter::Mode::LowPass, 600.0, 1.1);
            const Sweep opening(600.0, 3200.0, 0.04);
            // The extra sample keeps the vector from being empty, which the call to back() below
            // relies on.
            std::vector<float> voice(static_cast<std::size_t>(env.length(b.gate) * kRate) + 1);
            for (std::size_t i = 0; i < voice.size(); ++i) {
                const double t = i / kRate;
                // Vibrato waits 0.15 s and then grows over 0.1 s, to at most 0.6% of the pitch, so
                // the start of a note stays steady.
                const double vib = t < 0.15 ? 0.0 : 0.006 * rise(t - 0.15, 0.1) * std::sin(kTwoPi * 5.5 * t);
                // The filter follows the opening sweep for the first 0.04 s and then stays at 2600
                // Hz.
                tone.setCutoff(t < 0.04 ? opening.at(t) : 2600.0);
                voice[i] = static_cast<float>(env.at(t, b.gate) * tone.process(saw.next(f * (1.0 + vib))));
            }
            // Forces the note to end on exact silence, so no click remains at the cut.
            voice.back() = 0.0f;
            // The first pitch of a chord leads at full gain and the others support it at 0.6.
            dry.mixMono(voice, static_cast<std::size_t>(b.start * kRate), v == 0 ? 1.0f : 0.6f);
        }
    }
    // Works on the dry buffer itself, so the length stays 1.7 s. The last blast's gate ends at 1.5
    // s, which leaves 0.2 s for the tail.
    Reverb(0.45, 0.5, 1.0).apply(dry, 0.3);
    return dry;
}

Buffer Effects::resultPopupFall() {
    const double length = 0.6;
    const Sweep band(3500.0, 300.0, 0.4);
    const Sweep slide(800.0, 180.0, 0.4);
    const Sweep thudPitch(120.0, 60.0, 0.08);
    Noise noise(81);
    Filter air(Filter::Mode::BandPass, 3500.0, 1.2);
    Phase tone;
    Phase thud;
    return render(length, [&](double t) {
        const double x = std::min(t / 0.4, 1.0);
        // Half a sine wave: silent at 0, loudest at 0.2 s and back to silence at 0.4 s, where the
        // limit on x holds it.
        const double swell = std::sin(std::numbers::pi * x);
        air.setCutoff(band.at(t));
        const double whoosh =
            swell * (air.process(noise.white()) + 0.25 * std::sin(kTwoPi * tone.advance(slide.at(t))));
        // The landing thud begins at 0.38 s, just before the whoosh has died, so the two join.
        const double tt = t - 0.38;
        const double land = tt < 0.0 ? 0.0
                                     : 0.6 * warm(std::sin(kTwoPi * thud.advance(thudPitch.at(tt)))) *
                                           decay(tt, 0.06) * rise(tt, 0.003);
        return whoosh + land;
    });
}

Buffer Effects::resultPopupStart() {
    // A quick rising "bling" over a short sparkle.
    const double notes[] = {1046.5, 1318.5, 1568.0};
    // One set of three phases per note, because the notes ring over each other.
    Phase p[3][3];
    Noise noise(91);
    Filter sparkle(Filter::Mode::HighPass, 6000.0);
    return render(0.5, [&](double t) {
        double v = 0.0;
        for (int i = 0; i < 3; ++i) {
            // The notes enter at 0, 0.05 and 0.10 s, each with its own local time for envelope and
            // partials.
            const double ti = t - 0.05 * i;
            if (ti >= 0.0) {
                v += 0.6 * chime(notes[i], ti, p[i][0], p[i][1], p[i][2]) * decay(ti, 0.09) * rise(ti, 0.002);
            }
        }
        const double glitter =
            0.2 * sparkle.process(noise.white()) * (0.5 + 0.5 * std::sin(kTwoPi * 30.0 * t));
        return v + glitter * decay(t, 0.12);
    });
}

Buffer Effects::star(int star) {
    checkVariant(star, 3);
    // The three stars climb a major triad: C6, E6, G6.
    const double f = 1046.5 * semitones(star == 1 ? 0.0 : (star == 2 ? 4.0 : 7.0));
    // The third star plays a run of four notes first, at 0, 0.045, 0.09 and 0.135 s, so its main
    // note waits until 0.2 s and the sound is longer.
    const double flourish = star == 3 ? 0.2 : 0.0;
    const double length = star == 3 ? 1.4 : 0.9;
    Phase c1, c2, c3;
    Phase g[4][3];
    Noise noise(100 + static_cast<std::uint32_t>(star));
    // The noise band sits at four times the note, two octaves up, so the shimmer follows the pitch
    // of the star.
    Filter shimmer(Filter::Mode::BandPass, 2.0 * f * 2.0, 2.0);
    const double run[] = {523.25, 659.25, 783.99, 1046.5};
    Buffer dry = render(length, [&](double t) {
        double v = 0.0;
        if (star == 3) {
            for (int i = 0; i < 4; ++i) {
                const double ti = t - 0.045 * i;
                if (ti >= 0.0) {
                    v += 0.45 * chime(run[i], ti, g[i][0], g[i][1], g[i][2]) * decay(ti, 0.07) *
                         rise(ti, 0.002);
                }
            }
        }
        const double tc = t - flourish;
        if (tc >= 0.0) {
            const double ring = chime(f, tc, c1, c2, c3) * decay(tc, 0.3) * rise(tc, 0.002);
            // The noise and its filter advance only once the main note has begun, and the 22 Hz
            // sine swings the twinkle between 0.2 and 1 times its level.
            const double twinkle = 0.25 * shimmer.process(noise.white()) * decay(tc, 0.15) *
                                   (0.6 + 0.4 * std::sin(kTwoPi * 22.0 * tc));
            v += ring + twinkle;
        }
        return v;
    });
    if (star == 3) {
        // Only the third star echoes. Mix and feedback of 0.35 give six repeats 0.12 s apart,
        // which add about 0.72 s.
        return Echo(0.12, 0.35, 0.35).apply(dry);
    }
    return dry;
}

}  // namespace zindo::synth
