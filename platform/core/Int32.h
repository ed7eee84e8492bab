#pragma once

#include <cstdint>

namespace fw {

// Converts a double to a 32-bit signed integer the way the original runtime does:
// truncate toward zero, NaN and infinities give 0, and the result wraps modulo 2^32.
// Defined for every double (no undefined behaviour on overflow).
std::int32_t toInt32(double value);

}  // namespace fw
