/*
 * Averages the channels of each frame to one input and runs it through both sides' filters: four
 * combs in parallel, summed, then two all-passes in series. The scaled result is added on top of
 * the dry signal. Delay lines and positions persist between frames and between calls, which the
 * loop variant relies on.
 */
#include "sound/synth/Reverb.h"

#include <algorithm>

namespace zindo::synth {

namespace {
constexpr std::array<std::size_t, 4> kCombLengths{1116, 1188, 1277, 1356};
constexpr std::array<std::size_t, 2> kAllPassLengths{556, 441};
constexpr std::size_t kSpread = 23;
}  // namespace

// Feedback runs from 0.7 to 0.98, staying below 1 so the combs die away; room 0.5 gives 0.84.
// Damping 0.5 becomes 0.2. The mix is taken as given, without clamping.
Reverb::Reverb(double room, double damping, double mix)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(room, 0.0, 1.0))),
      damping_(static_cast<float>(std::clamp(damping, 0.0, 1.0) * 0.4)),
      mix_(static_cast<float>(mix)) {
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < kCombs; ++i) {
            combs_[side][i].line.assign(kCombLengths[i] + side * kSpread, 0.0f);
        }
        for (int i = 0; i < kAllPasses; ++i) {
            allPasses_[side][i].line.assign(kAllPassLengths[i] + side * kSpread, 0.0f);
        }
    }
}

void Reverb::reset() {
    for (auto& side : combs_) {
        for (auto& c : side) {
            std::fill(c.line.begin(), c.line.end(), 0.0f);
            c.pos = 0;
            c.store = 0.0f;
        }
    }
    for (auto& side : allPasses_) {
        for (auto& a : side) {
            std::fill(a.line.begin(), a.line.end(), 0.0f);
            a.pos = 0;
        }
    }
}

float Reverb::processSide(int side, float input) {
    float out = 0.0f;
    for (auto& c : combs_[side]) {
        // The old value is read before the slot is overwritten, so the delay equals the full line
        // length. The store is a one-pole low-pass inside the feedback path, which dulls each
        // further echo.
        const float y = c.line[c.pos];
        c.store = y * (1.0f - damping_) + c.store * damping_;
        c.line[c.pos] = input + c.store * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    for (auto& a : allPasses_[side]) {
        const float buffered = a.line[a.pos];
        a.line[a.pos] = out + buffered * 0.5f;
        a.pos = (a.pos + 1) % a.line.size();
        out = buffered - out;
    }
    return out;
}

// With a null output the filters still advance, but nothing is written.
void Reverb::run(const Buffer& dry, Buffer* out) {
    for (std::size_t i = 0; i < dry.frames(); ++i) {
        float input = 0.0f;
        for (int c = 0; c < dry.channels(); ++c) {
            input += dry.at(c, i);
        }
        input *= 0.015f / static_cast<float>(dry.channels());
        const float left = processSide(0, input);
        const float right = processSide(1, input);
        if (out != nullptr) {
            if (out->channels() == 1) {
                out->at(0, i) += mix_ * 0.5f * (left + right);
            } else {
                out->at(0, i) += mix_ * left;
                out->at(1, i) += mix_ * right;
            }
        }
    }
}

void Reverb::apply(Buffer& buffer, double tailSeconds) {
    Buffer grown(buffer.channels(),
                 buffer.frames() + static_cast<std::size_t>(tailSeconds * Buffer::kSampleRate));
    grown.mix(buffer, 0, 1.0f);
    // The copy is taken after growing, so the run also covers the added tail frames, where the
    // filters ring out.
    const Buffer dry = grown;
    run(dry, &grown);
    buffer = std::move(grown);
}

// Both passes share the filter state, so nothing may reset it between them. State left from
// earlier use also carries in; reset first when reusing an instance.
void Reverb::applyCircular(Buffer& loop) {
    const Buffer dry = loop;
    run(dry, nullptr);
    run(dry, &loop);
}

}  // namespace zindo::synth
