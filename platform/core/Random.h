#pragma once

#include <cstdint>

namespace fw {

// A seeded, deterministic generator (PCG32: 64-bit state, 32-bit output). The same seed gives the
// same sequence on every machine. Game code takes all randomness from an injected Random.
class Random {
public:
    explicit Random(std::uint64_t seed = 1);

    void seed(std::uint64_t seed);
    std::uint32_t nextUint32();
    // Uniform in [0, 1), 53 bits of precision.
    double nextDouble();
    // Uniform integer in [lo, hi], both ends included; lo and hi may come in either order.
    int nextInt(int lo, int hi);
    // Uniform in [lo, hi).
    double nextRange(double lo, double hi) { return lo + (hi - lo) * nextDouble(); }
    bool nextBool() { return (nextUint32() & 1u) != 0; }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace fw
