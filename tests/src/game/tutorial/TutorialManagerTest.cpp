#include "game/tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Camera.h"
#include "game/core/physics/Player.h"
#include "game/events/PlayerEvent.h"
#include "game/obstacle/wheel/AWheel.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

// A run's tutorials over a real hero: wheels are made under the names the tutorials wait for, the hero
// lands on them and leaves them, and what the manager shows and what the hero reports are recorded.
class TutorialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::camOffset = std::make_shared<fw::Point>();
        manager.setTranslator([](const std::string& key) { return key; });
        manager.init(hero, layer, &scrolling);
        fw::listen(
            manager, TutorialManager::TUTORIAL_ADDED,
            [this](const std::shared_ptr<ATutorial>& tutorial) { shown.push_back(tutorial->getName()); });
        // What the hero reports, heard beside the manager.
        for (const auto* action : {&PlayerEvent::ACTION_STICK, &PlayerEvent::ACTION_UNSTICK}) {
            fw::listen(*hero, *action, fw::ListenerKey(this, action->name()),
                       [this, action](const PlayerEvent::ObstaclePtr&) { ++reported[action->name()]; });
        }
    }
    void TearDown() override {
        manager.destroy();
        Camera::camOffset = std::make_shared<fw::Point>();
    }

    std::shared_ptr<AWheel> wheel(const std::string& name) {
        auto& made = wheels[name];
        if (!made) {
            made = world.makeWheel(AWheel::TYPE_BASIC, 0, 44, 40, 0, nlohmann::json::object(), 0, name);
        }
        return made;
    }
    void land(const std::string& name) { wheel(name)->stick(hero); }
    void leave() { hero->jump(); }
    // How often the hero reported each action since the last call.
    std::map<std::string, int> takeReports() { return std::exchange(reported, {}); }

    test::CoreTestWorld world;
    std::shared_ptr<Player> hero = world.makeHero(0, 0);
    std::shared_ptr<fw::Sprite> layer = std::make_shared<fw::Sprite>();
    std::vector<std::shared_ptr<fw::DisplayObject>> scrolling;
    TutorialManager manager{world.context};
    std::map<std::string, std::shared_ptr<AWheel>> wheels;
    std::vector<std::string> shown;
    std::map<std::string, int> reported;
};

// Two tutorials wait for "wheel_0": the first registered shows at the first landing, the second only at a
// landing after the first was removed; a wheel that no tutorial waits for shows nothing, and a tutorial
// that has shown never shows again in the run.
TEST_F(TutorialManagerTest, TutorialsOfOneWheelShowInRegistrationOrderOneLandingEach) {
    manager.addTutorial("coinTutorial");
    manager.addTutorial("topRightJump");
    manager.addTutorial("bottomRightJump");
    struct Step {
        const char* wheel;
        std::vector<std::string> shownAfter;
    };
    const Step steps[] = {
        {"wheel_7", {}},
        {"wheel_0", {"coinTutorial"}},
        {"wheel_1", {"coinTutorial", "bottomRightJump"}},
        {"wheel_0", {"coinTutorial", "bottomRightJump", "topRightJump"}},
        {"wheel_0", {"coinTutorial", "bottomRightJump", "topRightJump"}},
    };
    for (const auto& step : steps) {
        land(step.wheel);
        EXPECT_EQ(shown, step.shownAfter) << "after landing on " << step.wheel;
        leave();
        EXPECT_TRUE(manager.displayed().empty()) << "leaving " << step.wheel << " removes its bubble";
    }
    EXPECT_TRUE(manager.tutorials().empty());
}

// A second landing report on the same wheel while its first bubble is still up skips the bubble on screen
// and shows the next one waiting for that wheel, instead of raising.
TEST_F(TutorialManagerTest, ABubbleOnScreenIsSkippedForTheNextOneOfItsWheel) {
    manager.addTutorial("coinTutorial");
    manager.addTutorial("topRightJump");
    land("wheel_0");
    PlayerEvent again(PlayerEvent::ACTION_STICK, wheel("wheel_0"));
    EXPECT_NO_THROW(hero->dispatchEvent(again));
    EXPECT_EQ(shown, (std::vector<std::string>{"coinTutorial", "topRightJump"}));
    EXPECT_EQ(manager.displayed().size(), 2u);
    EXPECT_EQ(layer->numChildren(), 2);
    EXPECT_EQ(scrolling.size(), 2u);
    // One leave removes one bubble, the first shown.
    leave();
    ASSERT_EQ(manager.displayed().size(), 1u);
    EXPECT_EQ(manager.displayed()[0]->getName(), "topRightJump");
}

// The hero reports landings while a tutorial is still waiting and leaves while a bubble is up, and
// nothing else.
TEST_F(TutorialManagerTest, TheHeroReportsOnlyWhatATutorialWaitsFor) {
    land("wheel_0");
    leave();
    EXPECT_TRUE(takeReports().empty()) << "no tutorial registered";

    manager.addTutorial("coinTutorial");
    land("wheel_5");
    leave();
    EXPECT_EQ(takeReports(), (std::map<std::string, int>{{"actionStick", 1}})) << "waiting, none on screen";

    land("wheel_0");
    leave();
    EXPECT_EQ(takeReports(), (std::map<std::string, int>{{"actionStick", 1}, {"actionUnstick", 1}}))
        << "the last one shows, then leaves";

    land("wheel_0");
    leave();
    EXPECT_TRUE(takeReports().empty()) << "every tutorial has shown";
}

// Leaving the wheel while the camera still glides toward the bubble's offset puts the offset back to
// (0, 0) at once, and the glide still running on the clock no longer moves it.
TEST_F(TutorialManagerTest, LeavingDuringTheCameraGlideResetsTheOffsetAtOnce) {
    manager.addTutorial("coinTutorial");  // camera offset (0, -40)
    land("wheel_0");
    world.juggler->advanceTime(0.5);
    const auto gliding = Camera::camOffset;
    EXPECT_LT(gliding->y, -1);
    EXPECT_GT(gliding->y, -40);
    leave();
    EXPECT_EQ(*Camera::camOffset, fw::Point(0, 0));
    EXPECT_NE(Camera::camOffset, gliding) << "a new point, not the one the glide moves";
    world.juggler->advanceTime(1.0);
    EXPECT_EQ(*Camera::camOffset, fw::Point(0, 0));
    // The bubble has faded out and left the layer and the scrolling list.
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(scrolling.empty());
}

// Registering before init, an unknown name, and the pictures a destroyed manager leaves behind.
TEST_F(TutorialManagerTest, MisuseAndDestroy) {
    EXPECT_THROW(manager.addTutorial("danceTutorial"), std::invalid_argument);
    manager.addTutorial("coinTutorial");
    manager.addTutorial("topRightJump");
    land("wheel_0");
    ASSERT_EQ(layer->numChildren(), 1);
    takeReports();
    manager.destroy();
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(scrolling.empty());
    EXPECT_THROW(manager.addTutorial("coinTutorial"), std::logic_error);
    // The hero no longer reports anything, though a tutorial was still waiting.
    leave();
    land("wheel_0");
    EXPECT_TRUE(takeReports().empty());
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace zindo
