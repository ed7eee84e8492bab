/*
 * Pins toInt32 with a table: the fraction is dropped toward zero, the result wraps modulo 2^32
 * into the signed range, and NaN and the infinities give 0.
 */
#include "platform/core/Int32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Int32Case {
    double input;
    std::int32_t expected;
};

TEST(Int32Test, MatchesRuntimeSemantics) {
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction goes before the wrap: 2147483647.9 becomes 2147483647, the largest value, and
    // does not wrap to the negative end.
    const Int32Case cases[] = {
        {3.7, 3},
        {-2.5, -2},
        {-0.9, 0},
        {std::nan(""), 0},
        {inf, 0},
        {-inf, 0},
        {2147483648.0, -2147483647 - 1},   // 2^31 wraps to -2^31
        {-2147483649.0, 2147483647},       // -2^31 - 1 wraps to 2^31 - 1
        {4294967296.0 + 5.0, 5},           // 2^32 + 5
        {1e20, 1661992960},                // 1e20 mod 2^32, as the runtime gives
        {-1e20, -1661992960},
        {2147483647.9, 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::toInt32(c.input), c.expected) << "input " << c.input;
    }
}

}  // namespace
