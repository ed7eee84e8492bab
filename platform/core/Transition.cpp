/*
 * Turns a time ratio into eased progress and translates between transitions and their text names.
 * applyTransition picks a curve by enum value: the plain In and Out curves are called directly,
 * while the InOut and OutIn variants are put together by combined from two of them. The name
 * lookups both scan kNames, so parsing and printing share one table. Everything here is stateless,
 * and ratios are not clamped, so callers pass values from 0 to 1.
 */
#include "platform/core/Transition.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

namespace fw {

namespace {

// Sets how far the back curves overshoot. easeInBack stays below 0 until r reaches kBack / (kBack
// + 1), about 0.63; at r = 0.5 it gives about -0.088, and easeOutBack mirrors that with about
// 1.088.
constexpr double kBack = 1.70158;

double easeIn(double r) {
    return r * r * r;
}
double easeOut(double r) {
    double inv = r - 1.0;
    return inv * inv * inv + 1.0;
}
double easeInBack(double r) {
    return r * r * ((kBack + 1.0) * r - kBack);
}
double easeOutBack(double r) {
    double inv = r - 1.0;
    return inv * inv * ((kBack + 1.0) * inv + kBack) + 1.0;
}
double easeInElastic(double r) {
    // The end points are returned as they are because the decaying sine does not land exactly on
    // them: at r = 0 the formula would give about -0.0005 instead of 0.
    if (r == 0.0 || r == 1.0) {
        return r;
    }
    constexpr double p = 0.3;
    constexpr double s = p / 4.0;
    double inv = r - 1.0;
    return -1.0 * std::pow(2.0, 10.0 * inv) * std::sin((inv - s) * (2.0 * std::numbers::pi) / p);
}
double easeOutElastic(double r) {
    if (r == 0.0 || r == 1.0) {
        return r;
    }
    constexpr double p = 0.3;
    // A quarter period of phase shift makes the sine start at -1, so the curve rises from 0. At r
    // = 1 the formula alone would leave about 1.0005, hence the early return above.
    constexpr double s = p / 4.0;
    return std::pow(2.0, -10.0 * r) * std::sin((r - s) * (2.0 * std::numbers::pi) / p) + 1.0;
}
double easeOutBounce(double r) {
    // s equals p squared, so each parabola reaches exactly 1 where it meets the next one and the
    // curve has no jumps. For r = 0.5 the second arc applies: r becomes about -0.045, and s * r *
    // r + 0.75 gives about 0.766.
    constexpr double s = 7.5625;
    constexpr double p = 2.75;
    if (r < 1.0 / p) {
        return s * r * r;
    }
    if (r < 2.0 / p) {
        r -= 1.5 / p;
        return s * r * r + 0.75;
    }
    if (r < 2.5 / p) {
        r -= 2.25 / p;
        return s * r * r + 0.9375;
    }
    r -= 2.625 / p;
    return s * r * r + 0.984375;
}
double easeInBounce(double r) {
    return 1.0 - easeOutBounce(1.0 - r);
}

// First half runs `first` compressed, second half runs `second`.
double combined(double (*first)(double), double (*second)(double), double r) {
    // Both halves meet at 0.5, since the curves run from 0 to 1. With easeIn and easeOut, r = 0.25
    // gives 0.5 * 0.125 = 0.0625 and r = 0.75 gives 0.5 * 0.875 + 0.5 = 0.9375.
    if (r < 0.5) {
        return 0.5 * first(r * 2.0);
    }
    return 0.5 * second((r - 0.5) * 2.0) + 0.5;
}

// A new transition needs an entry here, a larger array size and a case in applyTransition. Without
// the entry its name is rejected and transitionName reports it as "linear".
constexpr std::array<std::pair<std::string_view, Transition>, 17> kNames{{
    {"linear", Transition::Linear},
    {"easeIn", Transition::EaseIn},
    {"easeOut", Transition::EaseOut},
    {"easeInOut", Transition::EaseInOut},
    {"easeOutIn", Transition::EaseOutIn},
    {"easeInBack", Transition::EaseInBack},
    {"easeOutBack", Transition::EaseOutBack},
    {"easeInOutBack", Transition::EaseInOutBack},
    {"easeOutInBack", Transition::EaseOutInBack},
    {"easeInElastic", Transition::EaseInElastic},
    {"easeOutElastic", Transition::EaseOutElastic},
    {"easeInOutElastic", Transition::EaseInOutElastic},
    {"easeOutInElastic", Transition::EaseOutInElastic},
    {"easeInBounce", Transition::EaseInBounce},
    {"easeOutBounce", Transition::EaseOutBounce},
    {"easeInOutBounce", Transition::EaseInOutBounce},
    {"easeOutInBounce", Transition::EaseOutInBounce},
}};

}  // namespace

// The match is exact and case-sensitive.
Transition transitionFromName(std::string_view name) {
    for (const auto& [n, t] : kNames) {
        if (n == name) {
            return t;
        }
    }
    throw std::invalid_argument("Unknown transition: \"" + std::string(name) + "\"");
}

std::string_view transitionName(Transition t) {
    for (const auto& [n, v] : kNames) {
        if (v == t) {
            return n;
        }
    }
    return "linear";
}

double applyTransition(Transition t, double r) {
    switch (t) {
        case Transition::Linear:
            return r;
        case Transition::EaseIn:
            return easeIn(r);
        case Transition::EaseOut:
            return easeOut(r);
        case Transition::EaseInOut:
            return combined(easeIn, easeOut, r);
        case Transition::EaseOutIn:
            return combined(easeOut, easeIn, r);
        case Transition::EaseInBack:
            return easeInBack(r);
        case Transition::EaseOutBack:
            return easeOutBack(r);
        case Transition::EaseInOutBack:
            return combined(easeInBack, easeOutBack, r);
        case Transition::EaseOutInBack:
            return combined(easeOutBack, easeInBack, r);
        case Transition::EaseInElastic:
            return easeInElastic(r);
        case Transition::EaseOutElastic:
            return easeOutElastic(r);
        case Transition::EaseInOutElastic:
            return combined(easeInElastic, easeOutElastic, r);
        case Transition::EaseOutInElastic:
            return combined(easeOutElastic, easeInElastic, r);
        case Transition::EaseInBounce:
            return easeInBounce(r);
        case Transition::EaseOutBounce:
            return easeOutBounce(r);
        case Transition::EaseInOutBounce:
            return combined(easeInBounce, easeOutBounce, r);
        case Transition::EaseOutInBounce:
            return combined(easeOutBounce, easeInBounce, r);
    }
    return r;
}

}  // namespace fw
