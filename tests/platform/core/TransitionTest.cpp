/*
 * Pins named easing curves to known values at four points of their run, going from name to
 * transition and back on the way, and checks that an unknown name throws.
 */
#include "platform/core/Transition.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct TransitionCase {
    const char* name;
    double atQuarter;
    double atHalf;
};

TEST(TransitionTest, EveryTransitionAtZeroQuarterHalfAndOne) {
    // The cubic rows show the pattern: easeIn is 0.25^3 = 0.015625 and easeOut its mirror, 1 -
    // 0.75^3 = 0.578125. Two-part curves join two half-size curves, so easeInOut at 0.25 is half
    // of easeIn at 0.5, 0.0625, and they meet at 0.5 in the middle.
    const TransitionCase cases[] = {
        {"linear", 0.25, 0.5},
        {"easeIn", 0.015625, 0.125},
        {"easeOut", 0.578125, 0.875},
        {"easeInOut", 0.0625, 0.5},
        {"easeOutIn", 0.4375, 0.5},
        {"easeInBack", -0.0641365625, -0.0876975},
        {"easeOutBack", 0.8174096875, 1.0876975},
        {"easeInOutBack", -0.04384875, 0.5},
        {"easeOutInBack", 0.54384875, 0.5},
        {"easeInElastic", -0.0055242717280199, -0.015625},
        {"easeOutElastic", 0.9116116523516815, 1.015625},
        {"easeInOutElastic", -0.0078125, 0.5},
        {"easeOutInElastic", 0.5078125, 0.5},
        {"easeInBounce", 0.02734375, 0.234375},
        {"easeOutBounce", 0.47265625, 0.765625},
        {"easeInOutBounce", 0.1171875, 0.5},
        {"easeOutInBounce", 0.3828125, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Transition t = fw::transitionFromName(c.name);
        EXPECT_EQ(fw::transitionName(t), c.name);
        EXPECT_NEAR(fw::applyTransition(t, 0.0), 0.0, 1e-12);
        EXPECT_NEAR(fw::applyTransition(t, 0.25), c.atQuarter, 1e-9);
        EXPECT_NEAR(fw::applyTransition(t, 0.5), c.atHalf, 1e-9);
        EXPECT_NEAR(fw::applyTransition(t, 1.0), 1.0, 1e-12);
    }
}

TEST(TransitionTest, UnknownNameIsAnError) {
    EXPECT_THROW(fw::transitionFromName("easeSideways"), std::invalid_argument);
}

}  // namespace
