/*
 * Steps a juggler at 60 frames a second and checks how a TutorialPause ends: by its timer, by a
 * tap, by a following pause or by cancel. A pause adds a quad to parent and calls back when it
 * ends, which the fixture counts in ends; the quad outlives the pause by a short fade. The clock
 * must therefore run on after an end before the quad is gone.
 */
#include <gtest/gtest.h>

#include "game/core/TutorialPause.h"
#include "platform/display/Sprite.h"

namespace zindo {
namespace {

class TutorialPauseTest : public ::testing::Test {
protected:
    void advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 1.4 s gives 84 steps even if the product
        // falls just under 84.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            clock->advanceTime(1.0 / 60);
        }
    }
    void start(double seconds) {
        pause.start(seconds, clock, *parent, 0, 480, 320, [this]() { ++ends; });
    }
    std::shared_ptr<fw::Juggler> clock = std::make_shared<fw::Juggler>();
    std::shared_ptr<fw::Sprite> parent = std::make_shared<fw::Sprite>();
    TutorialPause pause;
    int ends = 0;
};

TEST_F(TutorialPauseTest, EndsByItsTimerAndFadesItsQuad) {
    start(1.5);
    EXPECT_EQ(parent->numChildren(), 1);
    advance(1.4);
    EXPECT_TRUE(pause.isActive());
    EXPECT_NEAR(parent->getChildAt(0)->alpha(), 0.2, 1e-9);
    advance(0.2);
    EXPECT_FALSE(pause.isActive());
    EXPECT_EQ(ends, 1);
    advance(0.4);
    EXPECT_EQ(parent->numChildren(), 0);
}

TEST_F(TutorialPauseTest, ATapEndsItAndItsTimerCannotCutTheNextPauseShort) {
    start(1.5);
    advance(0.5);
    EXPECT_TRUE(pause.tap());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(pause.tap());
    advance(0.5);
    // Starts at 1.0 s and is due at 3.0 s; the checks below fall at 2.5 s and 3.1 s.
    start(2);
    // The first pause's timer would have fired at 1.5 s.
    advance(1.5);
    EXPECT_TRUE(pause.isActive());
    advance(0.6);
    EXPECT_FALSE(pause.isActive());
    EXPECT_EQ(ends, 2);
}

TEST_F(TutorialPauseTest, ChainedPausesEachOwnTheirQuad) {
    start(1.5);
    advance(0.5);
    start(1);  // the first ends, its quad fades out on its own
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(pause.quadCount(), 2u);
    advance(0.4);
    EXPECT_EQ(pause.quadCount(), 1u);
    EXPECT_EQ(parent->numChildren(), 1);
    advance(0.7);
    EXPECT_EQ(ends, 2);
    advance(0.4);
    EXPECT_EQ(parent->numChildren(), 0);
    // Cancelling with nothing left, or twice, is harmless.
    pause.cancel();
    pause.cancel();
}

TEST_F(TutorialPauseTest, CancelTakesEveryQuadAway) {
    start(1.5);
    advance(0.1);
    pause.cancel();
    EXPECT_EQ(parent->numChildren(), 0);
    advance(2);
    // Cancelling is not an end: the callback stays silent even past the 1.5 s.
    EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace zindo
