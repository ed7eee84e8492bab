/*
 * Drives the engine with small hand-placed scenes and checks one rule at a time: the arithmetic of
 * a step, contact distances, which obstacle wins, coin pickup, and what happens when objects are
 * removed. Most tests place a body and obstacles, pass both to init(), advance with ticks() and
 * then read the body's state. The engine and the world come from the fixture, so each test starts
 * with new ones. The expected numbers assume a mass of 0.3 and y growing downward.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/physics/PhysicEngine.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/Coin.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

constexpr double STEP = 1.0 / 60;

class PhysicEngineTest : public ::testing::Test {
protected:
    test::CoreTestWorld world;
    PhysicEngine engine;
};

// A body falling from a given speed, one step of 1/60: the whole-number forces decide the new speed.
TEST_F(PhysicEngineTest, OneFallingStepTruncatesGravityAndDrag) {
    // The first case goes: force 270 over mass 0.3 is 900, and 900 / 60 adds 15 to the speed. The
    // move is the new speed times the step plus half the acceleration times the step squared: 15 /
    // 60 + 0.125 = 0.375.
    struct Case {
        fw::Point speed;
        fw::Point expectedSpeed;
        double expectedDy;
    };
    // Drag is half of vx and 0.7 of vy, cut toward zero to a whole number. At vy = 300 it is 210,
    // leaving 60 of the 270, so the speed gains 60 / 0.3 / 60 = 3.33. At 10 / 7 plus a hair it has
    // just become 1.
    const Case cases[] = {
        {{0, 0}, {0, 15}, 0.375},                      // Fg (0, 270), a (0, 900)
        {{0, 0.1}, {0, 15.1}, 0.37667},                // drag -0.07 truncates to 0
        {{1.9, 1.4}, {1.9, 16.4}, 16.4 / 60 + 0.125},  // |vx| < 2 and |vy| < 10/7: no drag
        {{2.0, 10.0 / 7 + 1e-9}, {2.0 - 1 / 0.3 / 60, 10.0 / 7 + 1e-9 + (270 - 1) / 0.3 / 60}, -1},
        {{-4, 300}, {-4 + 2 / 0.3 / 60, 300 + (270 - 210) / 0.3 / 60}, -1},
    };
    for (const auto& c : cases) {
        auto hero = world.makeHero(0, 0);
        hero->resetSpeed(c.speed);
        engine.init({hero}, {});
        engine.ticks(STEP);
        EXPECT_NEAR(hero->getSpeed().x, c.expectedSpeed.x, 1e-9) << c.speed.x << "," << c.speed.y;
        EXPECT_NEAR(hero->getSpeed().y, c.expectedSpeed.y, 1e-9) << c.speed.x << "," << c.speed.y;
        // A negative expectedDy marks a case that checks only the speed.
        if (c.expectedDy >= 0) {
            EXPECT_NEAR(hero->getPosition().y, c.expectedDy, 5e-6);
        }
        // The engine is shared by the cases, so it is emptied before the next hero comes in.
        engine.clean();
    }
}

TEST_F(PhysicEngineTest, FallAt60StepsASecondReachesTerminalSpeed) {
    auto hero = world.makeHero(0, 0);
    hero->resetSpeed();
    engine.init({hero}, {});
    double previous = -1;
    int steps = 0;
    // Terminal speed is reached when a step leaves the speed exactly unchanged; the cap only keeps
    // a failing run from looping forever.
    while (hero->getSpeed().y != previous && steps < 10000) {
        previous = hero->getSpeed().y;
        engine.ticks(STEP);
        ++steps;
    }
    // The speed grows until 0.7 v truncates to 270, which needs v >= 385.7143. The smallest gain
    // is 1 / 0.3 / 60 = 0.0556, and speeds move on multiples of that, so the first value past the
    // limit is 385.7222.
    EXPECT_NEAR(hero->getSpeed().y, 385.7222, 5e-5);
    EXPECT_EQ(hero->getSpeed().x, 0);
}

TEST_F(PhysicEngineTest, JumpStepAddsImpulsionOverMassWithoutGravity) {
    auto hero = world.makeHero(100, 100);
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 100, 200, 40, 0);
    hero->stick(wheel);
    hero->resetSpeed();
    hero->setJumpImpulsion(fw::Point(200, 0));
    engine.init({hero}, {});
    engine.ticks(STEP);
    // The impulsion is divided by the mass but not scaled by the step: 200 / 0.3 = 666.67. The
    // move is 666.67 / 60 + 666.67 / 7200 = 11.2037, and y stays put because gravity is left out
    // of this step.
    EXPECT_NEAR(hero->getSpeed().x, 666.6667, 1e-4);
    EXPECT_EQ(hero->getSpeed().y, 0);
    EXPECT_NEAR(hero->getPosition().x - 100, 11.2037, 1e-4);
    EXPECT_EQ(hero->getPosition().y, 100);
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_FALLING);
    // The step uses up the impulsion, so reading it afterwards throws. The inner catch checks the
    // text and rethrows, so that EXPECT_THROW can still check the type.
    EXPECT_THROW(
        {
            try {
                hero->getJumpImpulsion();
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "No jump impulsion registered");
                throw;
            }
        },
        std::logic_error);
}

TEST_F(PhysicEngineTest, MisuseRaisesTheGamesMessages) {
    auto hero = world.makeHero(0, 0);
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 100, 40, 0);
    // Runs a call that must throw and compares the text; a call that returns normally is reported
    // as a failure. Below, each add or remove is first done legally and then repeated to provoke
    // the error.
    auto expectMessage = [](auto&& fn, const char* message) {
        try {
            fn();
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    expectMessage([&] { hero->setJumpImpulsion(fw::Point(1, 1)); },
                  "You can jump only when sticked to an object");
    engine.addPhysicsObject(hero);
    expectMessage([&] { engine.addPhysicsObject(hero); }, "Trying to add a physic object already existing");
    engine.removePhysicsObject(hero);
    expectMessage([&] { engine.removePhysicsObject(hero); },
                  "Trying to remove an unknow object from physic engine");
    engine.addObstacle(wheel);
    expectMessage([&] { engine.addObstacle(wheel); }, "Trying to add an obstacle already existing");
    engine.removeObstacle(wheel);
    expectMessage([&] { engine.removeObstacle(wheel); },
                  "Trying to remove an obstacle not present in the obstacleList");
    // Unlike removeObstacle(), destroyObstacle() accepts an obstacle that is no longer in the
    // engine.
    EXPECT_NO_THROW(engine.destroyObstacle(wheel));
}

// The contact distance of the hero on a wheel of radius R is R + 8, strictly.
TEST_F(PhysicEngineTest, HeroTouchesAWheelBelowRadiusPlusEight) {
    struct Case {
        double distance;
        bool touches;
    };
    for (const Case c : {Case{47.99, true}, Case{48.0, false}, Case{30, true}}) {
        auto hero = world.makeHero(0, 0);
        auto wheel = world.makeWheel(AWheel::TYPE_BASIC, c.distance, 0, 40, 0);
        EXPECT_EQ(PhysicEngine::touchesWheel(*hero, *wheel), c.touches) << c.distance;
    }
}

TEST_F(PhysicEngineTest, FirstObstacleThatEnteredTheEngineWins) {
    auto hero = world.makeHero(0, 0);
    hero->resetSpeed();
    auto first = world.makeWheel(AWheel::TYPE_BASIC, 30, 0, 40, 0, {}, 0, "wheel_1");
    auto second = world.makeWheel(AWheel::TYPE_BASIC, -30, 0, 40, 0, {}, 0, "wheel_2");
    // Both wheels are 30 away from the hero and within the contact distance of 48, so distance
    // cannot decide between them; only the order in this list does.
    engine.init({hero}, {first, second});
    engine.ticks(STEP);
    EXPECT_EQ(hero->getStickedObstacle(), first);
    EXPECT_TRUE(second->getStickedObjectList().empty());
}

TEST_F(PhysicEngineTest, LastCollidedWheelIsPassedThroughUntilLeft) {
    auto hero = world.makeHero(0, 0);
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 20, 40, 0);
    // A body released without `free` keeps the wheel as the one to leave first (the hero never does).
    auto body = std::make_shared<StickablePhysicObject>();
    body->initObject(fw::Point(0, 0), fw::Point(0, 0), 0.3);
    body->stick(wheel);
    // The body is 20 from the wheel's centre, well inside its radius of 40. The impulsion gives a
    // speed of -100, under two units a step, so it is still inside after three steps and would
    // stick again if the wheel were not skipped.
    body->setJumpImpulsion(fw::Point(0, -30), false);
    EXPECT_EQ(body->getLastCollidedObject(), wheel);
    engine.init({body}, {wheel});
    for (int i = 0; i < 3; ++i) {
        engine.ticks(STEP);
        EXPECT_EQ(body->getState(), StickablePhysicObject::STATE_FALLING);
    }
    EXPECT_EQ(body->getLastCollidedObject(), wheel);
    (void)hero;
}

TEST_F(PhysicEngineTest, LongMoveTestsItsMidpointForCoins) {
    Coin::setMagnetRadius(20);
    auto hero = world.makeHero(0, 0);
    // The coin is 30 from both ends of the move, outside the magnet ring of 20 + 8 = 28, and lies
    // exactly on the midpoint (0, 30). Only a test at the midpoint can take it.
    auto coin = world.makeCoin(0, 30);
    hero->setPosition(fw::Point(0, 60));  // previous (0, 0), now (0, 60): longer than 2 x 20
    hero->resetSpeed();
    hero->setState(StickablePhysicObject::STATE_STICKED);
    engine.init({hero}, {coin});
    engine.ticks(STEP);
    EXPECT_TRUE(coin->isTaken());
    EXPECT_TRUE(engine.getCoinList().empty());
}

TEST_F(PhysicEngineTest, KilledDuringCollisionSearchStillTakesTheCoinTest) {
    auto hero = world.makeHero(0, 0);
    hero->resetSpeed();
    auto spikes = world.makeWheel(AWheel::TYPE_SPIKE, 20, 0, 40, 0);
    auto coin = world.makeCoin(0, 5);
    int deaths = 0;
    // The listener removes the hero while the engine is in the middle of its step for him, so
    // ticks() has to cope with its body list changing underneath it.
    fw::listen(*hero, Player::STATUS_DEAD, [&] {
        ++deaths;
        engine.removePhysicsObject(hero);
    });
    engine.init({hero}, {spikes, coin});
    engine.ticks(STEP);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_INACTIVE);
    EXPECT_TRUE(coin->isTaken());
    // Without a body the wheels still turn.
    auto turning = world.makeWheel(AWheel::TYPE_BASIC, 500, 0, 40, 1);
    engine.addObstacle(turning);
    engine.ticks(0.125);
    // A frequency of 1 is one turn a second, so 0.125 s makes an eighth of a turn, pi / 4.
    EXPECT_NEAR(turning->getBaseImage()->rotation(), M_PI / 4, 1e-12);
}

TEST_F(PhysicEngineTest, StuckBodyTouchesCoinsExceptOnAWarp) {
    struct Case {
        const char* type;
        nlohmann::json extra;
        bool collects;
    };
    const Case cases[] = {
        {AWheel::TYPE_BASIC, nlohmann::json::object(), true},
        {AWheel::TYPE_WARP, {{"linkedObstacleData", {{"x", 900}, {"y", 0}}}}, false},
    };
    for (const auto& c : cases) {
        // Each case has its own engine, so nothing from the case before can reach the coin.
        PhysicEngine local;
        auto hero = world.makeHero(0, -44);
        auto wheel = world.makeWheel(c.type, 0, 0, 40, 0, c.extra);
        wheel->stick(hero);
        // The hero sits 44 from the wheel's centre and the coin is only 5 from him, well within
        // reach, so the kind of wheel alone decides the outcome.
        auto coin = world.makeCoin(5, -44);
        local.init({hero}, {wheel, coin});
        local.ticks(STEP);
        EXPECT_EQ(coin->isTaken(), c.collects) << c.type;
    }
}

TEST_F(PhysicEngineTest, RemovedObstacleIsNoLongerTheLastCollided) {
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 20, 40, 0);
    auto body = std::make_shared<StickablePhysicObject>();
    body->initObject(fw::Point(0, 0), fw::Point(0, 0), 0.3);
    body->stick(wheel);
    body->setJumpImpulsion(fw::Point(0, -30), false);
    engine.init({body}, {wheel});
    // Removing the obstacle must also clear the reference held by the body, which would otherwise
    // go on pointing at a wheel outside the engine.
    engine.removeObstacle(wheel);
    EXPECT_EQ(body->getLastCollidedObject(), nullptr);
    wheel->destroy();
}

}  // namespace
}  // namespace zindo
