#pragma once

#include <cstdint>

namespace zindo::synth {

// Seeded noise source (xorshift), so every bake writes the same samples.
class Noise {
public:
    explicit Noise(std::uint32_t seed);

    // Uniform in [-1, 1).
    float white();
    // Uniform in [0, 1).
    double uniform();
    // Integrated, leaky white noise: a deep rumble, roughly within [-1, 1].
    float brown();

private:
    std::uint32_t state_;
    double brown_ = 0.0;
};

}  // namespace zindo::synth
