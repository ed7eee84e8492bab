#pragma once

#include <algorithm>
#include <cstdint>

namespace zindo::tools {

// A straight (not premultiplied) colour with components in 0..1.
struct Color {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    static constexpr Color hex(std::uint32_t rgb, double alpha = 1.0) {
        return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
    // The house shadow: the same colour, `amount` darker (0.25 = 25 % darker).
    constexpr Color darker(double amount = 0.25) const {
        return Color{r * (1.0 - amount), g * (1.0 - amount), b * (1.0 - amount), a};
    }
    // Mixed toward white by `amount`.
    constexpr Color lighter(double amount) const {
        return Color{r + (1.0 - r) * amount, g + (1.0 - g) * amount, b + (1.0 - b) * amount, a};
    }
    constexpr Color withAlpha(double alpha) const { return Color{r, g, b, alpha}; }
    constexpr Color mix(const Color& o, double t) const {
        return Color{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

}  // namespace zindo::tools
