/*
 * Drives a scene by hand, one moveMap per frame, and checks which obstacles enter, stay or leave
 * as the view travels over the level. The fixture's start() turns JSON wheels into a LevelInfo,
 * feeds its parts to SceneManager::init and then hooks listeners that write the added, removed and
 * destroyed events into log. The tests read the outcome from the scene's obstacle list and from
 * those log lines. Init has to come before moveMap, and a cleaned scene can be initialised again
 * with the same level. TearDown cleans and then destroys the scene while log and world are still
 * alive.
 */
#include <gtest/gtest.h>

#include "game/core/SceneManager.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/wheel/BombWheel.h"
#include "game/obstacle/wheel/WarpWheel.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

using nlohmann::json;

json wheel(double x, double y, double r, const std::string& type = "basicWheel") {
    return {{"x", x}, {"y", y}, {"radius", r}, {"type", type}, {"frequency", 0.3}, {"image", "face_01"}};
}

// A scene on a level 4000 wide whose lowest edge is at y 500; the hero starts at (240, 160), so the view
// is (0, 0, 480, 320).
class SceneTest : public ::testing::Test {
protected:
    void start(json wheels) {
        // The coin at (4000, 490) stretches the level to its full size and lies far right of the
        // first view, while the coin at (0, 0) is in view from the start. A test that counts
        // obstacles must add that one coin to its wheels.
        json level = {{"hero", {{"x", 240}, {"y", 160}}},
                      {"wheelList", std::move(wheels)},
                      {"wallList", json::array()},
                      {"coinList", json::array({{{"x", 0}, {"y", 0}}, {{"x", 4000}, {"y", 490}}})}};
        info = LevelGenerator::generateLevelInfo(level)->copy();
        scene = std::make_shared<SceneManager>(world.context);
        scene->init(info->getLevelPartition(), info->getLevelSpace(), info->getPartitionSize(),
                    *info->getPlayerPosition(), info->getObstacleDataList(), info->getTutorialList());
        // Hooked after init, so the obstacles that init puts in view leave no line in log. The
        // lambda copies the pointer to the static event type, so it stays valid after the loop.
        for (const auto* type : {&SceneManager::OBSTACLE_ADDED, &SceneManager::OBSTACLE_REMOVED,
                                 &SceneManager::OBSTACLE_DESTROYED}) {
            fw::listen(*scene, *type, [this, type](const std::shared_ptr<AObstacle>& obstacle) {
                log.push_back(std::string(type->name()) + " " + obstacle->getName() +
                              (obstacle->isDestroyed() ? " (destroyed)" : ""));
            });
        }
    }
    void TearDown() override {
        // The scene is still null when a test ends before start() has made it.
        if (scene) {
            scene->clean();
            scene->destroy();
        }
    }
    bool visible(const std::string& name) const {
        for (const auto& obstacle : scene->getObstacleList()) {
            if (obstacle->getName() == name) {
                return true;
            }
        }
        return false;
    }
    // Gives null for a name that is not in the scene. A dynamic_pointer_cast of null is null too,
    // so the ASSERT_TRUE in the tests catches both a missing obstacle and one of another type.
    std::shared_ptr<AObstacle> obstacle(const std::string& name) const {
        for (const auto& o : scene->getObstacleList()) {
            if (o->getName() == name) {
                return o;
            }
        }
        return nullptr;
    }
    test::CoreTestWorld world;
    std::shared_ptr<LevelInfo> info;
    std::shared_ptr<SceneManager> scene;
    std::vector<std::string> log;
};

TEST_F(SceneTest, StreamsObstaclesInAndOutOfView) {
    start(json::array({wheel(100, 100, 40), wheel(700, 100, 40), wheel(2000, 100, 40)}));
    EXPECT_TRUE(visible("wheel_0"));
    EXPECT_FALSE(visible("wheel_1"));
    EXPECT_TRUE(visible("coin_1"));
    // A frame without a move lists no cell: nothing enters.
    scene->moveMap(fw::Point(0, 0), 1.0 / 60);
    EXPECT_TRUE(log.empty());
    for (int i = 0; i < 10; ++i) {
        scene->moveMap(fw::Point(30, 0), 1.0 / 60);
    }
    // The view is at x 300: wheel_1 (660..740) is in, wheel_0 (60..140) and the coin at 0 left.
    EXPECT_TRUE(visible("wheel_1"));
    EXPECT_FALSE(visible("wheel_0"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "obstacleAdded wheel_1"), 1);
    // Listeners hear of a removal while the obstacle still lives.
    EXPECT_EQ(std::count(log.begin(), log.end(), "obstacleRemoved wheel_0"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "obstacleRemoved coin_1"), 1);
    // Back left: it comes in again.
    for (int i = 0; i < 10; ++i) {
        scene->moveMap(fw::Point(-30, 0), 1.0 / 60);
    }
    EXPECT_TRUE(visible("wheel_0"));
    // One still frame, ten to the right and ten back make 21 steps: a frame without a move counts
    // as time too.
    EXPECT_DOUBLE_EQ(scene->getTimeCount(), 21.0 / 60);
}

TEST_F(SceneTest, DeathLineAtThirtyBelowTheLevel) {
    start(json::array({wheel(100, 100, 40)}));
    int deaths = 0;
    fw::listen(*scene->getHero(), Player::STATUS_DEAD, [&] { ++deaths; });
    // The bottom is at 500, so the line is at 530. A hero exactly on it lives, one 0.001 lower
    // dies, and a second frame below the line must not announce the death again.
    const double line = info->getLevelSpace().bottom() + 30;
    scene->getHero()->getPosition() = fw::Point(240, line);
    scene->moveMap(fw::Point(0, 0), 1.0 / 60);
    EXPECT_EQ(deaths, 0);
    scene->getHero()->getPosition() = fw::Point(240, line + 0.001);
    scene->moveMap(fw::Point(0, 0), 1.0 / 60);
    scene->moveMap(fw::Point(0, 0), 1.0 / 60);
    EXPECT_EQ(deaths, 1);
}

TEST_F(SceneTest, AWarpInUseStaysUntilFreed) {
    json a = wheel(100, 100, 40, "warpWheel");
    a["warpID"] = 1;
    a["linkedWarpID"] = 2;
    json b = wheel(300, 100, 40, "warpWheel");
    b["warpID"] = 2;
    b["linkedWarpID"] = 1;
    start(json::array({a, b}));
    auto warp = std::dynamic_pointer_cast<WarpWheel>(obstacle("wheel_0"));
    ASSERT_TRUE(warp);
    auto hero = scene->getHero();
    // The qualified name runs AObstacle's own stick without virtual dispatch, which is enough to
    // mark the warp as held by the hero.
    warp->AObstacle::stick(hero);
    for (int i = 0; i < 10; ++i) {
        scene->moveMap(fw::Point(30, 0), 1.0 / 60);
    }
    EXPECT_TRUE(visible("wheel_0"));
    warp->detach(hero.get());
    // A still frame lists no new cells but does drop what is out of view, so the freed warp leaves
    // without a further move.
    scene->moveMap(fw::Point(0, 0), 1.0 / 60);
    EXPECT_FALSE(visible("wheel_0"));
}

TEST_F(SceneTest, ABurningBombLeavingIsRemovedForTheRunAndBackOnRevive) {
    start(json::array({wheel(100, 100, 40, "bombWheel")}));
    world.art.setClipFrameCount("wheelTNTBurn", 60);
    auto bomb = std::dynamic_pointer_cast<BombWheel>(obstacle("wheel_0"));
    ASSERT_TRUE(bomb);
    bomb->stick(scene->getHero());
    ASSERT_EQ(bomb->getState(), BombWheel::STATE_BURNING);
    bomb->detach(scene->getHero().get());
    for (int i = 0; i < 40; ++i) {
        scene->moveMap(fw::Point(30, 0), 1.0 / 60);
    }
    EXPECT_FALSE(visible("wheel_0"));
    // The exact match also proves that the bomb was not yet destroyed when announced: otherwise
    // its line would end in " (destroyed)" and not be counted.
    EXPECT_EQ(std::count(log.begin(), log.end(), "obstacleDestroyed wheel_0"), 1);
    for (int i = 0; i < 40; ++i) {
        scene->moveMap(fw::Point(-30, 0), 1.0 / 60);
    }
    EXPECT_FALSE(visible("wheel_0"));  // out of the grid for the run
    // The view is back at x 0, so the recreated bomb is expected in the list at once, with no
    // moveMap in between.
    scene->recreateDestroyedObstacle();
    auto back = std::dynamic_pointer_cast<BombWheel>(obstacle("wheel_0"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getState(), BombWheel::STATE_IDLE);
}

TEST_F(SceneTest, CleanAnnouncesEveryObstacleAndAFreshRunStartsOver) {
    start(json::array({wheel(100, 100, 40), wheel(300, 100, 40)}));
    log.clear();
    scene->clean();
    // Two wheels and the coin at (0, 0); the coin at x 4000 never came into view.
    EXPECT_EQ(log.size(), 3u);
    for (const auto& line : log) {
        EXPECT_EQ(line.find("(destroyed)"), std::string::npos) << line;
    }
    EXPECT_TRUE(scene->getObstacleList().empty());
    auto oldClock = SceneManager::juggler();
    scene->init(info->getLevelPartition(), info->getLevelSpace(), info->getPartitionSize(),
                *info->getPlayerPosition(), info->getObstacleDataList(), info->getTutorialList());
    EXPECT_NE(SceneManager::juggler(), oldClock);
    EXPECT_EQ(scene->getObstacleList().size(), 3u);
    EXPECT_EQ(scene->getTutorialManager(), nullptr);
}

}  // namespace
}  // namespace zindo
