#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "game/tutorial/tutorials/DistanceTutorial.h"
#include "game/tutorial/tutorials/MilestoneTutorial.h"
#include "platform/display/DisplayObjectContainer.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

// The distance and milestone bubbles: the arrow (0.7 of "red_arrow", 40 x 40 in the fake art) in a holder
// turned toward the HUD, the translated text at its place, a bounce on the game clock that destroy stops.
TEST(ArrowTextTutorialTest, ArrowsPointAtTheHudAndStopBouncingOnDestroy) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ATutorial>(CoreContext&, ATutorial::Translator)> make;
        const char* text;
        double rotation;
        double holderX;
        double textX;
    };
    const Case cases[] = {
        {"distance",
         [](CoreContext& c, ATutorial::Translator t) { return std::make_shared<DistanceTutorial>(c, t); },
         "TUTO_DISTANCE", 0.981747, -28.0, -210.0},
        {"milestone",
         [](CoreContext& c, ATutorial::Translator t) { return std::make_shared<MilestoneTutorial>(c, t); },
         "TUTO_MILESTONE", 1.256636, 569 / 2.0 - 70, 50.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::CoreTestWorld world;
        // The arrows are placed on the stage of the tutorial's context.
        world.context.stageWidth = 569;
        world.context.stageHeight = 300;
        auto tutorial = c.make(world.context, [](const std::string& key) { return "[" + key + "]"; });
        auto image = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(tutorial->getImage());
        ASSERT_TRUE(image);
        EXPECT_EQ(tutorial->getImage(), image) << "built once";
        ASSERT_EQ(image->numChildren(), 2);
        auto holder = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(image->childAt(0));
        ASSERT_TRUE(holder);
        EXPECT_NEAR(holder->rotation(), c.rotation, 1e-9);
        EXPECT_DOUBLE_EQ(holder->x(), c.holderX);
        EXPECT_DOUBLE_EQ(holder->y(), -300 / 2.0 + 20);
        EXPECT_DOUBLE_EQ(image->childAt(1)->x(), c.textX);
        EXPECT_DOUBLE_EQ(image->childAt(1)->y(), -100);
        ASSERT_FALSE(world.art.texts.empty());
        EXPECT_EQ(world.art.texts.back(), std::string("[") + c.text + "]");

        auto arrow = holder->childAt(0);
        world.juggler->advanceTime(0.3);
        EXPECT_NEAR(arrow->y(), -20, 1e-9) << "bounced up";
        tutorial->destroy();
        world.juggler->advanceTime(0.3);
        EXPECT_NEAR(arrow->y(), -20, 1e-9) << "the bounce stopped";
    }
}

}  // namespace
}  // namespace zindo
