#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "game/core/ParallaxBackgroundWorldSelectScreen.h"
#include "platform/display/Sprite.h"
#include "support/core/FakeGameArt.h"

namespace zindo {
namespace {

TEST(WorldSelectStripTest, LayersEaseBehindTheCarouselAndMeetAtEveryPage) {
    const double S = 568;
    const struct {
        const char* what;
        double distance;
        double background;  // in stage widths, negated
        double foreground;
    } cases[] = {
        {"start", 0, 0, 0},
        {"a quarter of the way to card 1", 0.25 * S, 0.015625, 0.125},
        {"half way", 0.5 * S, 0.125, std::pow(0.5, 1.5)},
        {"card 1", S, 1, 1},
        {"a quarter past card 2", 2.25 * S, 2.015625, 2.125},
        {"card 3", 3 * S, 3, 3},
        {"before card 0", -100, 0, 0},
    };
    for (const auto& c : cases) {
        const auto at = ParallaxBackgroundWorldSelectScreen::positionsFor(c.distance, S);
        EXPECT_NEAR(at.background, -S * c.background, 1e-9) << c.what;
        EXPECT_NEAR(at.foreground, -S * c.foreground, 1e-9) << c.what;
        // Between pages the back layer lags more than the front one.
        EXPECT_GE(at.background, at.foreground) << c.what;
    }
}

TEST(WorldSelectStripTest, ProportionWindowCutsTheLongerSide) {
    const struct {
        double sx, sy;
        double x, y, w, h;
    } cases[] = {
        {1, 1, 0, 0, 1, 1},
        {0.998, 1, 0, 0, 0.998, 1},  // a 570-point plane on a 569-point stage: a sliver of width cut
        {0.5, 1, 0, 0, 0.5, 1},      // twice as tall as wide: half the width shown
        {2, 1, 0, 0.5, 1, 0.5},      // a stage wider than the picture: the top half cut, the bottom kept
        {0, 1, 0, 0, 1, 1},          // no size: the whole picture
    };
    for (const auto& c : cases) {
        const auto w = ParallaxBackgroundWorldSelectScreen::keepProportionWindow(c.sx, c.sy);
        EXPECT_DOUBLE_EQ(w.x, c.x);
        EXPECT_DOUBLE_EQ(w.y, c.y);
        EXPECT_DOUBLE_EQ(w.width, c.w);
        EXPECT_DOUBLE_EQ(w.height, c.h);
    }
}

class WorldSelectStripBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedW = Constants::STAGE_WIDTH;
        savedH = Constants::STAGE_HEIGHT;
        Constants::setStageSize(568, 320);
        art.setImageSize("skyA", 570, 320);
        art.setImageSize("groundA", 570, 60);
        art.setImageSize("skyB", 570, 320);
    }
    void TearDown() override {
        Constants::setStageSize(savedW, savedH);
    }
    test::FakeGameArt art;
    int savedW = 0;
    int savedH = 0;
};

TEST_F(WorldSelectStripBuildTest, OnePanelPerWorldAndTheDistanceNeverGoesBelowZero) {
    const std::vector<nlohmann::json> worlds = {
        nlohmann::json::parse(R"([{"textureName": "groundA", "sticked": true, "isForeground": true},
                                  {"textureName": "skyA"}])"),
        nlohmann::json::parse(R"([{"textureName": "skyB"}])"),
    };
    ParallaxBackgroundWorldSelectScreen strip(art);
    strip.init(worlds);
    auto& back = *strip.getBackGround();
    auto& front = *strip.getForeGround();
    // Back layer: the two panels below the three transition pictures (start, seam, end).
    ASSERT_EQ(back.numChildren(), 5);
    EXPECT_DOUBLE_EQ(back.getChildAt(0)->x(), 568);  // the second world's panel, inserted at the bottom
    EXPECT_DOUBLE_EQ(back.getChildAt(1)->x(), 0);
    EXPECT_EQ(back.getChildAt(2)->name(), "bg_world_transition");
    EXPECT_DOUBLE_EQ(back.getChildAt(3)->x(), 568);
    EXPECT_DOUBLE_EQ(back.getChildAt(4)->x(), 2 * 568);
    // Front layer: the first world's sticked plane, stage wide and bottom-aligned.
    ASSERT_EQ(front.numChildren(), 2);
    auto* ground = dynamic_cast<fw::Sprite*>(front.getChildAt(0))->getChildAt(0);
    EXPECT_EQ(ground->name(), "groundA");
    EXPECT_DOUBLE_EQ(ground->width(), 568);
    EXPECT_DOUBLE_EQ(ground->y(), 320 - ground->height());
    // A plane that is not sticked fills the stage's height.
    auto* sky = dynamic_cast<fw::Sprite*>(back.getChildAt(1))->getChildAt(0);
    EXPECT_DOUBLE_EQ(sky->height(), 320);

    strip.update({-50, 0});
    EXPECT_DOUBLE_EQ(strip.distFrom0(), 0);
    EXPECT_DOUBLE_EQ(back.x(), 0);
    strip.update({568 * 0.25, 99});
    EXPECT_NEAR(back.x(), -568 * 0.015625, 1e-9);
    EXPECT_NEAR(front.x(), -568 * 0.125, 1e-9);
    strip.update({568 * 0.75, 0});
    EXPECT_DOUBLE_EQ(back.x(), -568);
    EXPECT_DOUBLE_EQ(front.x(), -568);
    strip.destroy();
}

}  // namespace
}  // namespace zindo
