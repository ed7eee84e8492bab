#pragma once

#include <cstdint>
#include <limits>

namespace fw {

// Arithmetic on numbers that came from outside (stored files, settings, the services file): a result
// beyond the type's range stops at its bound instead of overflowing.
class Saturating {
public:
    template <typename T>
    static constexpr T add(T a, T b) {
        T out{};
        if (__builtin_add_overflow(a, b, &out)) {
            return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
        }
        return out;
    }
    template <typename T>
    static constexpr T sub(T a, T b) {
        T out{};
        if (__builtin_sub_overflow(a, b, &out)) {
            return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
        }
        return out;
    }
    template <typename T>
    static constexpr T mul(T a, T b) {
        T out{};
        if (__builtin_mul_overflow(a, b, &out)) {
            return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        }
        return out;
    }
    // One more, stopping at the largest value.
    template <typename T>
    static constexpr T increment(T a) {
        return add(a, T{1});
    }
};

}  // namespace fw
