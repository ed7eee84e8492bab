/*
 * Steps a 32-bit xorshift state once per sample and scales it to uniform, white or
 * leaky-integrated noise.
 */
#include "sound/synth/Noise.h"

#include <algorithm>

namespace zindo::synth {

Noise::Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    // Xorshift maps zero to zero, so a zero state would give the same value forever.
    if (state_ == 0) {
        state_ = 0x12345678u;
    }
}

double Noise::uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 4294967296.0;
}

float Noise::white() {
    return static_cast<float>(uniform() * 2.0 - 1.0);
}

float Noise::brown() {
    brown_ = std::clamp(brown_ * 0.995 + white() * 0.06, -1.0, 1.0);
    return static_cast<float>(brown_);
}

}  // namespace zindo::synth
