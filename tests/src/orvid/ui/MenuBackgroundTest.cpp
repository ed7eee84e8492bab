// The menu landscape: its four planes, bottom-aligned under the stage, and a speed that follows the
// passed time, not the number of frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Constants.h"
#include "game/core/ParallaxPlane.h"
#include "orvid/Main.h"
#include "orvid/ui/MenuBackground.h"
#include "support/shop/ShopScene.h"

namespace zindo::orvid {
namespace {

TEST(MenuBackgroundTest, FourPlanesBottomAlignedUnderTheStageAndTheSkyAtTheTop) {
    test::ShopScene s;
    MenuBackground backdrop;
    const auto& planes = backdrop.planes();
    ASSERT_EQ(planes.size(), 4u);
    const double h = Constants::STAGE_HEIGHT;
    // Cloud, land and mountains reach 10 points below the stage; the sky stays at the top.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(planes[i]->y() + planes[i]->precalcHeight(), h + 10, 1e-6);
    }
    EXPECT_EQ(planes[3]->y(), 0);
    // The first entry (the clouds) is drawn in front, the sky at the back.
    auto& layer = *backdrop.getBackGround();
    EXPECT_EQ(layer.getChildIndex(planes[0].get()), 3);
    EXPECT_EQ(layer.getChildIndex(planes[3].get()), 0);
}

// After one second the planes stand where they would after 60 frames at 60 frames a second, however
// many frames that second had.
TEST(MenuBackgroundTest, TheLandscapeMovesByThePassedTimeWhateverTheFrameRate) {
    struct Case {
        int framesPerSecond;
    };
    const std::vector<Case> cases = {{60}, {30}, {144}, {20}};
    std::vector<double> reference;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesPerSecond);
        test::ShopScene s;
        auto backdrop = std::make_shared<MenuBackground>();
        s.main->addChild(backdrop->getBackGround());
        const double step = 1.0 / c.framesPerSecond;
        for (int i = 0; i < c.framesPerSecond; ++i) {
            backdrop->advance(step);
            // The clouds' own drift rides on the frame events with the frame's time.
            fw::Event frame(fw::Event::ENTER_FRAME, false, step);
            backdrop->getBackGround()->dispatchEvent(frame);
        }
        std::vector<double> xs;
        for (const auto& plane : backdrop->planes()) {
            xs.push_back(plane->floatX());
        }
        if (reference.empty()) {
            reference = xs;
            // At 60 frames a second: the land 0.75 points a frame to the left, the clouds 0.225 (0.375
            // by the step less 0.15 of drift), the mountains 0.25, the sky not at all (before wrapping).
            const double width = backdrop->planes()[1]->precalcWidth() / 2;
            EXPECT_NEAR(std::fmod(-xs[1], width), 45.0, 1e-6);
            EXPECT_NEAR(std::fmod(-xs[0], width), 0.225 * 60, 1e-6);
            EXPECT_NEAR(std::fmod(-xs[2], width), 15.0, 1e-6);
            EXPECT_EQ(xs[3], 0);
        } else {
            for (std::size_t i = 0; i < xs.size(); ++i) {
                EXPECT_NEAR(xs[i], reference[i], 1e-6) << "plane " << i;
            }
        }
        backdrop->getBackGround()->removeFromParent();
    }
}

}  // namespace
}  // namespace zindo::orvid
