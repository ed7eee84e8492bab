/*
 * Produces repeatable random numbers; the other draws build on nextUint32, so each one moves the
 * shared state on.
 */
#include "platform/core/Random.h"

#include <utility>

namespace fw {

Random::Random(std::uint64_t s) {
    seed(s);
}

void Random::seed(std::uint64_t s) {
    state_ = 0;
    inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    nextUint32();
    state_ += s;
    nextUint32();
}

std::uint32_t Random::nextUint32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask makes the left shift 0 when rot is 0, as shifting by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Random::nextDouble() {
    std::uint64_t hi = nextUint32() >> 5;  // 27 bits
    std::uint64_t lo = nextUint32() >> 6;  // 26 bits
    // 27 and 26 bits form a 53-bit integer; dividing by 2^53 keeps it below 1.
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

int Random::nextInt(int lo, int hi) {
    if (lo > hi) {
        std::swap(lo, hi);
    }
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1u;
    // Rejection sampling keeps the result unbiased.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r = 0;
    // With span 10, limit is 4294967290; the six values from there up would favour remainders 0 to
    // 5, so they are redrawn.
    do {
        r = nextUint32();
    } while (span < (std::uint64_t{1} << 32) && r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(r % span));
}

}  // namespace fw
