/*
 * Builds parallax planes from JSON entries over a 480 x 320 stage and checks where they stand
 * after the view moves. Each update takes the view's offset and shifts the planes the opposite
 * way, scaled by their parallax factor. Planes that are not sticked wrap around in both
 * directions, while sticked ones keep to the level's floor line vertically. The art is a fake that
 * only needs picture sizes, so positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/ParallaxBackground.h"
#include "platform/core/Random.h"
#include "support/LogCapture.h"
#include "support/core/FakeGameArt.h"

namespace zindo {
namespace {

using nlohmann::json;

class ParallaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        art.setImageSize("far", 480, 320);
        art.setImageSize("near", 960, 200);
        art.setImageSize("empty", 0, 0);
    }
    // The view stands at y = 100 and the tests never move it: they pass offsets to update instead.
    // That 100 is taken off in the expected floor positions.
    std::shared_ptr<fw::Rectangle> view = std::make_shared<fw::Rectangle>(0, 100, 480, 320);
    test::FakeGameArt art;
};

TEST_F(ParallaxTest, PlanesStayWithinOneTileForRandomOffsets) {
    ParallaxBackground background(art, view, fw::Rectangle(0, 0, 8000, 1000), true, 480, 320);
    background.init(json::array({{{"parallax", 0.5}, {"textureName", "near"}},
                                 {{"parallax", 1}, {"textureName", "far"}, {"sticked", true}},
                                 {{"parallax", 0.2}, {"textureName", "far"}}}));
    // A fixed seed makes the 2000 moves the same on every run, so a failure can be repeated.
    fw::Random random(5);
    for (int i = 0; i < 2000; ++i) {
        const fw::Point offset(random.nextRange(-400, 400), random.nextRange(-300, 300));
        background.update(offset);
        for (const auto& plane : background.planes()) {
            // Half the plane's width is one tile. With x between minus one tile and 0, the other
            // half still covers the stage; the limit is never less than the stage's own 480.
            const double tile = plane->precalcWidth() / 2;
            ASSERT_LE(plane->x(), 0);
            ASSERT_GE(plane->x(), -std::max(tile, 480.0));
            // A sticked plane follows the floor vertically and may lie anywhere, so its y has no
            // such limit.
            if (!plane->sticked()) {
                ASSERT_LE(plane->y(), 0);
                ASSERT_GE(plane->y(), -std::max(plane->precalcHeight() / 2, 320.0));
            }
        }
    }
    // A huge move wraps in one go.
    background.update(fw::Point(1e12, -1e12));
    // At a factor of 0.5 the near plane is pushed 5e11 to the left, about a billion stage widths.
    // Moving it back by a single tile would pass the small moves above but fail here.
    for (const auto& plane : background.planes()) {
        EXPECT_LE(plane->x(), 0);
        EXPECT_GE(plane->x(), -480);
    }
}

TEST_F(ParallaxTest, ScrollFactorsFloorAlignmentAndForeground) {
    ParallaxBackground background(art, view, fw::Rectangle(0, 0, 8000, 1000), true, 480, 320);
    background.init(
        json::array({{{"parallax", 0.5}, {"textureName", "near"}, {"sticked", true}, {"noBlend", false}},
                     {{"parallax", 0}, {"textureName", "far"}, {"isForeground", true}}}));
    // The planes keep the order of the JSON list, so index 0 is the first entry.
    const auto& near = *background.planes()[0];
    const auto& still = *background.planes()[1];
    // 960 x 200 fitted to 480 wide: 100 high; one row. Bottom on the floor line 1030, in view coordinates.
    EXPECT_DOUBLE_EQ(near.precalcHeight(), 100);
    // The floor line less the view's y less the plane's height: 1030 - 100 - 100 = 830.
    EXPECT_DOUBLE_EQ(near.y(), 1030 - 100 - 100);
    EXPECT_EQ(still.y(), 0);  // the last entry is not aligned
    // Go by the value and not the name: this entry gives noBlend as false and is expected to have
    // BlendMode::None.
    EXPECT_EQ(near.getChildAt(0)->blendMode(), fw::BlendMode::None);
    EXPECT_EQ(near.floatX(), 0);
    background.update(fw::Point(10, 10));
    // The factor applies to x only: 10 * 0.5 moves the plane 5 to the left, while its y takes the
    // full 10, from 830 to 820.
    EXPECT_DOUBLE_EQ(near.x(), -5);
    EXPECT_DOUBLE_EQ(near.y(), 1030 - 100 - 100 - 10);
    EXPECT_EQ(still.x(), 0);
    EXPECT_EQ(still.y(), 0);
    // The sticked plane never wraps, however far the view climbs.
    background.update(fw::Point(0, -5000));
    EXPECT_DOUBLE_EQ(near.y(), 1030 - 100 - 100 - 10 + 5000);
}

TEST_F(ParallaxTest, AForegroundPlaneHidesBelowTheStage) {
    ParallaxBackground background(art, view, fw::Rectangle(0, 0, 8000, 300), true, 480, 320);
    // The second entry is needed because the last one is not aligned to the floor; alone, the
    // front plane would stay at y = 0.
    background.init(
        json::array({{{"parallax", 1}, {"textureName", "near"}, {"sticked", true}, {"isForeground", true}},
                     {{"parallax", 0}, {"textureName", "far"}}}));
    const auto& front = *background.planes()[0];
    // The level ends at 300, so the floor line is 330 and the plane stands at 330 - 100 - 100 =
    // 130, inside the 320 high stage. Moving the view up by 1000 puts it at 1130, below the stage,
    // and moving back shows it again.
    EXPECT_TRUE(front.visible());
    background.update(fw::Point(0, -1000));
    EXPECT_FALSE(front.visible());
    background.update(fw::Point(0, 1000));
    EXPECT_TRUE(front.visible());
    background.destroy();
    // A second destroy must do no harm.
    background.destroy();
    EXPECT_TRUE(background.planes().empty());
}

// A plane whose picture has no size (an empty texture, a "home" name that names no picture) is left out with
// a warning; the others are built as if it were not listed, and the last entry still keeps y = 0.
TEST_F(ParallaxTest, APlaneWithoutSizeIsSkippedWithAWarning) {
    ParallaxBackground background(art, view, fw::Rectangle(0, 0, 8000, 1000), true, 480, 320);
    // The capture has to exist before init, which is where the warnings are written.
    test::LogCapture log;
    background.init(json::array({{{"parallax", 0.5}, {"textureName", "near"}, {"sticked", true}},
                                 {{"parallax", 1}, {"textureName", "empty"}},
                                 {{"parallax", 1}, {"textureName", "homeBg99"}},
                                 {{"parallax", 0}, {"textureName", "far"}}}));
    ASSERT_EQ(background.planes().size(), 2u);
    EXPECT_DOUBLE_EQ(background.planes()[0]->y(), 1030 - 100 - 100);
    EXPECT_EQ(background.planes()[1]->y(), 0);
    // Neither remaining entry is a foreground, so both sit in the back layer, and the skipped ones
    // left no empty child there.
    EXPECT_EQ(background.getBackGround()->numChildren(), 2);
    const auto messages = log.sink().messagesOf("ParallaxBackground");
    // The whole list is compared, so order and number count too: the unknown "home" name gives two
    // messages, the empty texture one.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "parallax plane \"empty\" has no size (its texture is missing or empty): skipped",
                  "This name was not expected : homeBg99",
                  "parallax plane \"homeBg99\" has no size (its texture is missing or empty): skipped"}));
}

}  // namespace
}  // namespace zindo
