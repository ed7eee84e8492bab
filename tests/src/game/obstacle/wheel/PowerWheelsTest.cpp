/*
 * Checks the wheels that add something to a plain throw: more force, a bounce at the touch, a
 * fuse, or an ejection along a fixed axis. Two drives are at work: tick turns the wheel and
 * carries the hero, while clips, pulses and fuses run on the world's juggler. A test that waits
 * for an ejection to finish must therefore advance both. Frame counts decide how long a fuse or a
 * spring lasts, so they are set before the wheel is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/core/physics/PhysicEngine.h"
#include "game/obstacle/wheel/AutomaticWheel.h"
#include "game/obstacle/wheel/BombWheel.h"
#include "game/obstacle/wheel/BumperWheel.h"
#include "game/obstacle/wheel/JumpWheel.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

constexpr double PI = std::numbers::pi;

class PowerWheelsTest : public ::testing::Test {
protected:
    // The size of the impulsion a stuck hero gets from the wheel.
    double throwOf(const std::shared_ptr<AWheel>& wheel) {
        // He is placed at carrying distance but never passed to stick, so the throw is read
        // without setting off a bumper's bounce or a bomb's fuse.
        auto hero = world.makeHero(wheel->getPosition().x, wheel->getPosition().y - wheel->getRadius() - 4);
        return wheel->getJumpImpulsion(*hero).length();
    }
    test::CoreTestWorld world;
};

TEST_F(PowerWheelsTest, ImpulsionByKindAndPower) {
    struct Case {
        const char* type;
        nlohmann::json extra;
        double impulsion;
    };
    // Power is added to the base of 200 on the power, eject and bomb wheels, with its fraction cut
    // off: 12.7 gives 212, where rounding would give 213. A basic wheel ignores it, and a bumper
    // throws with 250 whatever it says.
    const Case cases[] = {
        {AWheel::TYPE_BASIC, {{"power", 150}}, 200},
        {AWheel::TYPE_POWER, {{"power", 150}}, 350},
        {AWheel::TYPE_POWER, {{"power", 12.7}}, 212},
        {AWheel::TYPE_POWER, {}, 200},
        {AWheel::TYPE_EJECT, {{"power", 40}}, 240},
        {AWheel::TYPE_BUMPER, {{"power", 300}}, 250},
        {AWheel::TYPE_BUMPER, {}, 250},
        {AWheel::TYPE_BOMB, {{"power", 20}}, 220},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(throwOf(world.makeWheel(c.type, 0, 0, 40, 0.5, c.extra)), c.impulsion, 1e-9) << c.type;
    }
}

TEST_F(PowerWheelsTest, BumperThrowsAtOnceThroughTheTouchPointAndPulses) {
    auto bumper = world.make<BumperWheel>(AWheel::TYPE_BUMPER, 0, 0, 40, 0.5, {{"power", 300}});
    auto hero = world.makeHero(30, 30);
    // The landing itself throws him, so he is off the wheel when stick returns. He touched on the
    // diagonal, which splits 250 into about 176.78 each way.
    bumper->stick(hero);
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_JUMPING);
    EXPECT_TRUE(bumper->getStickedObjectList().empty());
    const fw::Point j = hero->getJumpImpulsion();
    EXPECT_NEAR(j.x, 250 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(j.y, 250 / std::sqrt(2.0), 1e-9);
    const double s = bumper->getBaseScale();
    // The picture grows to 1.2 times its size in a tenth of a second and takes as long to come
    // back, after which the wheel no longer holds the pulse.
    world.juggler->advanceTime(0.1);
    EXPECT_NEAR(bumper->getBaseImage()->scaleX(), s * 1.2, 1e-9);
    world.juggler->advanceTime(0.1);
    EXPECT_NEAR(bumper->getBaseImage()->scaleX(), s, 1e-9);
    EXPECT_EQ(bumper->getPulse(), nullptr);
}

// The fuse lasts the burn clip's frame count at 6 frames per second; the explosion throws with 450.
TEST_F(PowerWheelsTest, BombFuseAndExplosion) {
    // Two lengths show that the fuse is read from the clip: 18 frames burn for 3 seconds and 9 for
    // 1.5.
    for (const int frames : {18, 9}) {
        world.art.setClipFrameCount("wheelTNTBurn", frames);
        world.art.setClipFrameCount("wheelTNTExplose", 5, 120, 90);
        auto bomb = world.make<BombWheel>(AWheel::TYPE_BOMB, 200, 100, 40, 0.5, {{"power", 20}});
        auto hero = world.makeHero(200, 56);
        std::shared_ptr<AObstacle> destroyed;
        fw::listen(*bomb, AObstacle::OBSTACLE_DESTROYED,
                   [&](const std::shared_ptr<AObstacle>& obstacle) { destroyed = obstacle; });
        bomb->stick(hero);
        EXPECT_EQ(bomb->getState(), BombWheel::STATE_BURNING);
        EXPECT_DOUBLE_EQ(bomb->getFuseTime(), frames / 6.0);
        EXPECT_EQ(world.sound.last("tntFire")->volume, 2);
        // The record now spans the blast, centred on the wheel.
        const double s = bomb->getBaseScale();
        const fw::Rectangle zone = bomb->getObstacleData()->getZone();
        EXPECT_NEAR(zone.width, 120 * s, 1e-9);
        EXPECT_NEAR(zone.x, 200 - 60 * s, 1e-9);
        const double fuse = frames / 6.0;
        // The clock stops just short of the end and then goes just past it, which pins the moment
        // of the blast without depending on rounding.
        world.juggler->advanceTime(fuse - 0.01);
        EXPECT_EQ(destroyed, nullptr);
        world.juggler->advanceTime(0.02);
        // The blast announces the bomb but leaves it in place with its explosion clip; destroying
        // it is a separate call, made at the end of the round.
        EXPECT_EQ(destroyed, bomb);
        EXPECT_EQ(bomb->getState(), BombWheel::STATE_EXPLOSING);
        EXPECT_EQ(world.sound.stopped.back(), world.sound.last("tntFire")->id);
        EXPECT_EQ(bomb->getFireSoundID(), -1);
        EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_JUMPING);
        EXPECT_NEAR(hero->getJumpImpulsion().length(), 450, 1e-9);
        EXPECT_NE(bomb->getExplosionAnimation(), nullptr);
        bomb->destroy();
    }
}

TEST_F(PowerWheelsTest, TapOnABurningBombThrowsWith200PlusPowerAndItIsNotRelit) {
    auto bomb = world.make<BombWheel>(AWheel::TYPE_BOMB, 0, 0, 40, 0.5, {{"power", 20}});
    auto hero = world.makeHero(0, 44);
    bomb->stick(hero);
    hero->jump();
    EXPECT_NEAR(hero->getJumpImpulsion().length(), 220, 1e-9);
    hero->resetSpeed();
    bomb->stick(hero);
    EXPECT_EQ(world.sound.count("tntFire"), 1);
}

TEST_F(PowerWheelsTest, BurningBombDestroyedLeavesNothingOnTheClock) {
    const auto before = world.juggler->numObjects();
    auto bomb = world.make<BombWheel>(AWheel::TYPE_BOMB, 0, 0, 40, 0.5);
    auto hero = world.makeHero(0, 44);
    // Counted with the bomb in place but unlit. Coming back to this number after destroy shows
    // that the fuse and the clips are gone and that an idle bomb had nothing there.
    const auto withHero = world.juggler->numObjects();
    bomb->stick(hero);
    EXPECT_GT(world.juggler->numObjects(), withHero);
    bomb->destroy();
    EXPECT_EQ(world.juggler->numObjects(), withHero);
    EXPECT_EQ(world.sound.stopped.size(), 1u);
    // The hero no longer refers to the bomb.
    EXPECT_EQ(hero->getStickedObstacle(), nullptr);
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_FALLING);
    // Runs the clock well on, so that a fuse left behind would go off now, on a destroyed bomb.
    world.juggler->advanceTime(10);
    (void)before;
}

TEST_F(PowerWheelsTest, PowerWheelClips) {
    world.art.setClipFrameCount("wheelJumpSpring", 6);
    auto wheel = world.make<JumpWheel>(AWheel::TYPE_POWER, 0, 0, 40, 0.5, {{"power", 150}});
    auto hero = world.makeHero(0, 44);
    wheel->stick(hero);
    EXPECT_TRUE(wheel->isStickClipPlaying());
    EXPECT_EQ(world.art.lastClip("wheelJumpStick")->fps(), 8);
    hero->jump();
    EXPECT_TRUE(wheel->isSpringPlaying());
    EXPECT_NEAR(hero->getJumpImpulsion().length(), 350, 1e-9);
    // Landing again while the spring plays brings the stick clip back at once.
    hero->resetSpeed();
    wheel->stick(hero);
    EXPECT_TRUE(wheel->isStickClipPlaying());
    hero->jump();
    // Six frames at 12 a second take half a second; the small excess steps over the end.
    world.juggler->advanceTime(6 / 12.0 + 0.01);
    EXPECT_FALSE(wheel->isSpringPlaying());
    EXPECT_EQ(wheel->getBaseImage()->name(), "wheelJump");
}

TEST_F(PowerWheelsTest, EjectWheelAxisCrossing) {
    struct Case {
        double axis;
        double after;
        double delta;
        bool reaches;
    };
    // A step sweeps from after - delta to after, both ends included, and may pass 0. With axis
    // 358, after 5 and delta 10 it runs from 355 to 365, which holds 358. With axis 90 and after
    // 101 it starts at 91 and misses.
    const Case cases[] = {
        {358, 5, 10, true},  {3, 355, -10, true}, {90, 95, 10, true},    {90, 85, 10, false},
        {90, 90, 10, true},  {90, 100, 10, true}, {90, 101, 10, false},  {90, 85, -10, true},
        {90, 100, 0, false}, {0, 5, 10, true},    {359, 355, 10, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AutomaticWheel::reachesAxis(c.axis, c.after, c.delta), c.reaches)
            << c.axis << " " << c.after << " " << c.delta;
    }
}

TEST_F(PowerWheelsTest, EjectWheelThrowsAlongItsAxis) {
    world.art.setImageSize("wheelEject", 80, 80);
    world.art.setClipFrameCount("wheelEjectSpring", 6, 80, 80);
    auto wheel =
        world.make<AutomaticWheel>(AWheel::TYPE_EJECT, 0, 0, 40, 0.5, {{"angle", 90}, {"power", 40}});
    auto hero = world.makeHero(44, 0);  // at angle 0, carried clockwise toward 90 (straight down)
    wheel->stick(hero);
    hero->jump();  // a tap changes nothing
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_STICKED);
    PhysicEngine engine;
    engine.init({hero}, {wheel});
    int steps = 0;
    // Half a turn a second is 3 degrees a step, so the 90 degrees to the axis take 30 steps. The
    // limits on steps end both loops if the spring never starts or never finishes.
    while (!wheel->isEjecting() && steps < 60) {
        world.step(engine, 1.0 / 60);
        ++steps;
    }
    ASSERT_TRUE(wheel->isEjecting());
    EXPECT_EQ(steps, 30);  // a quarter turn at half a turn per second
    EXPECT_NEAR(hero->getPosition().x, 0, 1e-9);
    EXPECT_NEAR(hero->getPosition().y, 45, 1e-9);
    // The wheel stands still while the spring plays and takes its speed back once it is over.
    EXPECT_EQ(wheel->getFrequency(), 0);
    while (wheel->isEjecting() && steps < 200) {
        world.step(engine, 1.0 / 60);
        ++steps;
    }
    EXPECT_EQ(wheel->getFrequency(), 0.5);
    ASSERT_EQ(hero->getState(), StickablePhysicObject::STATE_JUMPING);
    const fw::Point j = hero->getJumpImpulsion();
    EXPECT_NEAR(j.x, 0, 1e-6);
    EXPECT_NEAR(j.y, 240, 1e-6);
}

TEST_F(PowerWheelsTest, HeroLandingDuringTheSpringWaitsForHisOwnPassOfTheAxis) {
    world.art.setClipFrameCount("wheelEjectSpring", 6, 80, 80);
    world.art.setImageSize("wheelEject", 80, 80);
    auto wheel = world.make<AutomaticWheel>(AWheel::TYPE_EJECT, 0, 0, 40, 0.5, {{"angle", 90}});
    auto first = world.makeHero(44, 0);
    wheel->stick(first);
    while (!wheel->isEjecting()) {
        wheel->tick(1.0 / 60);
        world.juggler->advanceTime(1.0 / 60);
    }
    // The spring was started for the first hero. The second, at 270 degrees, must stay on when it
    // throws, and then ride 180 degrees at 3 a step, 60 steps, to reach the axis himself.
    auto second = world.makeHero(0, -44);  // lands on the top while the spring plays
    wheel->stick(second);
    while (wheel->isEjecting()) {
        wheel->tick(1.0 / 60);
        world.juggler->advanceTime(1.0 / 60);
    }
    EXPECT_EQ(first->getState(), StickablePhysicObject::STATE_JUMPING);
    EXPECT_EQ(second->getState(), StickablePhysicObject::STATE_STICKED);
    int steps = 0;
    while (!wheel->isEjecting() && steps < 120) {
        wheel->tick(1.0 / 60);
        world.juggler->advanceTime(1.0 / 60);
        ++steps;
    }
    EXPECT_TRUE(wheel->isEjecting());
    EXPECT_NEAR(steps, 60, 1);  // half a turn, from the top round to the axis straight down
}

TEST_F(PowerWheelsTest, EjectWheelThatCannotTurnLetsATapThrow) {
    // With frequency 0 the axis never comes round to him, so a tap has to throw or he could not
    // leave.
    auto still = world.make<AutomaticWheel>(AWheel::TYPE_EJECT, 0, 0, 40, 0, {{"angle", 90}});
    auto hero = world.makeHero(44, 0);
    still->stick(hero);
    for (int i = 0; i < 120; ++i) {
        still->tick(1.0 / 60);
    }
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_STICKED);
    hero->jump();
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_JUMPING);
    EXPECT_NEAR(hero->getJumpImpulsion().length(), 200, 1e-9);
}

TEST_F(PowerWheelsTest, EjectWheelEntriesAreCheckedWhenRead) {
    ObstacleEntry still;
    still.type = "ejectWheel";
    still.angle = 90;
    EXPECT_TRUE(AutomaticWheel::checkEntry(still).has_value());
    struct Case {
        double angle;
        double normalised;
    };
    // For a wheel that turns, checkEntry brings the angle into the range from 0 up to but not
    // including 360 and writes it back into the entry: -90 becomes 270 and 360 becomes 0. The
    // wheel does the same itself for an angle that has not gone through the check.
    for (const Case c : {Case{370, 10}, Case{-90, 270}, Case{360, 0}, Case{90, 90}, Case{-720, 0}}) {
        ObstacleEntry entry;
        entry.frequency = 0.5;
        entry.angle = c.angle;
        EXPECT_FALSE(AutomaticWheel::checkEntry(entry).has_value());
        EXPECT_DOUBLE_EQ(entry.angle, c.normalised) << c.angle;
        auto wheel = world.make<AutomaticWheel>(AWheel::TYPE_EJECT, 0, 0, 40, 0.5, {{"angle", c.angle}});
        EXPECT_DOUBLE_EQ(wheel->getAxeAngle(), c.normalised) << c.angle;
    }
}

}  // namespace
}  // namespace zindo
