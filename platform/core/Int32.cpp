/*
 * Brings a double into 32-bit range by truncating, then wrapping.
 */
#include "platform/core/Int32.h"

#include <cmath>

namespace fw {

std::int32_t toInt32(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    double truncated = std::trunc(value);
    if (truncated >= -2147483648.0 && truncated <= 2147483647.0) {
        return static_cast<std::int32_t>(truncated);
    }
    // Reduce modulo 2^32 into [0, 2^32), then reinterpret as two's complement.
    constexpr double kTwo32 = 4294967296.0;
    double m = std::fmod(truncated, kTwo32);
    // fmod keeps its dividend's sign: -2147483649 comes through unchanged and gains 2^32 here,
    // giving 2147483647.
    if (m < 0) {
        m += kTwo32;
    }
    auto bits = static_cast<std::uint32_t>(m);
    return static_cast<std::int32_t>(bits);
}

}  // namespace fw
