#include <gtest/gtest.h>

#include "game/core/AdaptiveFrameRate.h"

namespace zindo {
namespace {

void window(AdaptiveFrameRate& rate, double passed) {
    for (int i = 0; i < AdaptiveFrameRate::WINDOW; ++i) {
        rate.record(passed);
    }
}

TEST(AdaptiveFrameRate, SixtyToForty) {
    AdaptiveFrameRate rate(60);
    const std::pair<int, int> expected[] = {{55, 59}, {50, 58}, {45, 57}, {40, 56},
                                            {35, 55}, {30, 54}, {30, 53}};
    for (const auto& [wanted, game] : expected) {
        window(rate, 1.0 / 40);
        EXPECT_EQ(rate.wantedFps(), wanted);
        EXPECT_EQ(rate.gameFrameRate, game);
    }
    while (rate.gameFrameRate > 34) {
        window(rate, 1.0 / 40);
        EXPECT_EQ(rate.wantedFps(), 30);
    }
    window(rate, 1.0 / 40);
    EXPECT_EQ(rate.wantedFps(), 35);
    EXPECT_EQ(rate.gameFrameRate, 35);
    for (int i = 0; i < 20; ++i) {
        window(rate, 1.0 / 40);
    }
    EXPECT_EQ(rate.wantedFps(), 35);
    EXPECT_EQ(rate.gameFrameRate, 35);
}

TEST(AdaptiveFrameRate, DeadBandBoundsAndEmptyWindows) {
    struct Case {
        int start;
        double measured;
        int wanted;
        int game;
    };
    const Case cases[] = {
        {60, 55, 60, 60},  // exactly 5 below: unchanged
        {60, 54, 55, 59},  // more than 5 below
        {60, 70, 60, 60},  // above 65 at 60: stays 60
        {30, 10, 30, 30},  // never below 30
        {45, 50, 45, 45},  // exactly 5 above
    };
    for (const auto& c : cases) {
        AdaptiveFrameRate rate(c.start);
        window(rate, 1.0 / c.measured);
        EXPECT_EQ(rate.wantedFps(), c.wanted) << c.start << " " << c.measured;
        EXPECT_EQ(rate.gameFrameRate, c.game) << c.start << " " << c.measured;
    }
    // The step moves toward the wanted rate even inside the dead band.
    AdaptiveFrameRate rate(60);
    window(rate, 1.0 / 40);
    window(rate, 1.0 / 58);
    EXPECT_EQ(rate.wantedFps(), 55);
    EXPECT_EQ(rate.gameFrameRate, 58);
    // Five frames of no time say nothing: no division by zero, nothing changes.
    AdaptiveFrameRate still(60);
    window(still, 0);
    EXPECT_EQ(still.wantedFps(), 60);
    EXPECT_EQ(still.gameFrameRate, 60);
    EXPECT_EQ(still.filled(), 0);
}

}  // namespace
}  // namespace zindo
