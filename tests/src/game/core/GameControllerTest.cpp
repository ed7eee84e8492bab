/*
 * Runs a GameController through a small level, one gameLoop call per frame of 1/60 s, and watches
 * how pauses, touches and a restart affect it. The fixture starts the level, and the tests step
 * until the coin tutorial pauses the game. From there they compare the timer signal, the played
 * time and the hero's state. A started level is resumed before it is stepped, both in the fixture
 * and on the restart.
 */
#include <gtest/gtest.h>

#include "game/core/GameController.h"
#include "game/core/IBackgroundSource.h"
#include "game/core/SceneManager.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/physics/Player.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

using nlohmann::json;

// The planes are returned by reference, so this object has to outlive whoever reads them; the
// fixture declares it before the controller.
class Planes : public IBackgroundSource {
public:
    const json& getBackground() override { return planes; }
    json planes = json::array({{{"parallax", 0.2}, {"textureName", "far"}}});
};

// The hero drops onto wheel_0, whose coin tutorial pauses the game for 1.5 s.
class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hero starts straight above the wheel: the wheel's top edge is at 200 - 40 = 160, 60
        // below the hero's y of 100.
        json level = {{"hero", {{"x", 200}, {"y", 100}}},
                      {"wheelList", json::array({{{"x", 200},
                                                  {"y", 200},
                                                  {"radius", 40},
                                                  {"type", "basicWheel"},
                                                  {"frequency", 0.2},
                                                  {"image", "face_01"}}})},
                      {"wallList", json::array()},
                      {"coinList", json::array({{{"x", 600}, {"y", 100}}})},
                      {"tutorial", json::array({"coinTutorial"})}};
        info = LevelGenerator::generateLevelInfo(level);
        controller = std::make_shared<GameController>(world.context, planes, 60);
        controller->timerUpdated->add([this]() { ++timerTicks; });
        // The controller gets a copy, which keeps info unchanged for a second start.
        controller->startLevel(info->copy());
        controller->resumeGame();
    }
    void TearDown() override { controller->destroy(); }
    // Returns how many frames were run before the condition held, 0 if it held at once, or -1 when
    // max runs out. The check comes before each step, so a condition first met by the very last
    // step still gives -1.
    int framesUntil(const std::function<bool()>& condition, int max = 600) {
        for (int i = 0; i < max; ++i) {
            if (condition()) {
                return i;
            }
            controller->gameLoop(1.0 / 60);
        }
        return -1;
    }
    test::CoreTestWorld world;
    Planes planes;
    std::shared_ptr<LevelInfo> info;
    std::shared_ptr<GameController> controller;
    int timerTicks = 0;
};

TEST_F(GameControllerTest, TutorialPauseByTimerHoldsThePhysicsAndTheTime) {
    ASSERT_GE(framesUntil([&] { return controller->isPausedForTutorial(); }), 0);
    const int ticks = timerTicks;
    const auto played = controller->getPlayedTime();
    const int paused = framesUntil([&] { return !controller->isPausedForTutorial(); });
    // 1.5 s at 60 frames a second is 90 frames, with 2 allowed for rounding at either end.
    EXPECT_NEAR(paused, 90, 2);
    EXPECT_EQ(timerTicks, ticks);
    EXPECT_EQ(controller->getPlayedTime(), played);
    controller->gameLoop(1.0 / 60);
    EXPECT_EQ(timerTicks, ticks + 1);
    // A frame lasts 16.67 ms but counts as 16 whole milliseconds.
    EXPECT_EQ(controller->getPlayedTime(), played + 16);
}

TEST_F(GameControllerTest, TheTapEndingAPauseOnlyEndsIt) {
    ASSERT_GE(framesUntil([&] { return controller->isPausedForTutorial(); }), 0);
    controller->gameLoop(1.0 / 60);
    controller->touchBegan();
    EXPECT_FALSE(controller->isPausedForTutorial());
    EXPECT_EQ(controller->getHero()->getState(), StickablePhysicObject::STATE_STICKED);
    // The same touch, now outside the pause, makes the hero let go; the state is read after one
    // more frame.
    controller->touchBegan();
    controller->gameLoop(1.0 / 60);
    EXPECT_NE(controller->getHero()->getState(), StickablePhysicObject::STATE_STICKED);
}

TEST_F(GameControllerTest, PlayedTimeStepsAndCleanDuringAPause) {
    controller->gameLoop(1.0 / 60);
    EXPECT_EQ(controller->getPlayedTime(), 16);
    controller->pauseGame();
    controller->resumeGame();
    EXPECT_EQ(controller->getPlayedTime(), 16);
    ASSERT_GE(framesUntil([&] { return controller->isPausedForTutorial(); }), 0);
    // Cleaning in the middle of a pause is the hard case: the pause's quads and the time both have
    // to go.
    controller->clean();
    EXPECT_EQ(controller->tutorialPause().quadCount(), 0u);
    EXPECT_EQ(controller->getPlayedTime(), 0);
    // The next run: a touch only jumps once the hero clings to something.
    controller->startLevel(info->copy());
    controller->resumeGame();
    EXPECT_FALSE(controller->isPausedForTutorial());
    // The level has one wheel and no walls, so a larger count would mean an obstacle of the first
    // run was still there.
    EXPECT_EQ(controller->getSceneManager()->getObstacleList().size(), 1u);
}

TEST_F(GameControllerTest, APointPoolForTheWholeCore) {
    // Comparing addresses shows that both calls return the same pool, not two equal ones.
    EXPECT_EQ(&GameController::pointPool(), &GameController::pointPool());
}

}  // namespace
}  // namespace zindo
