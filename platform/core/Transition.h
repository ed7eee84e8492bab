#pragma once

#include <string_view>

namespace fw {

// The easing curves of tweens. Each maps a ratio in [0, 1] to the eased progress (0 at 0, 1 at 1;
// back and elastic curves overshoot in between).
enum class Transition {
    Linear,
    EaseIn,
    EaseOut,
    EaseInOut,
    EaseOutIn,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseOutInBack,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    EaseOutInElastic,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseOutInBounce,
};

// "linear", "easeIn", ... "easeOutInBounce". Throws std::invalid_argument naming an unknown transition.
Transition transitionFromName(std::string_view name);
std::string_view transitionName(Transition t);
double applyTransition(Transition t, double ratio);

}  // namespace fw
