/*
 * Checks the wheels that answer a landing or a tap in their own way: one brakes before it throws,
 * one moves the hero to a partner wheel, one wins the game for him. Braking and warping go through
 * states advanced by tick, so those tests land a hero, step by 1/60 and look at the state after a
 * counted time. WarpTest builds a linked pair and plays the part of the view, giving the hero's
 * place on screen before each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/core/physics/PhysicEngine.h"
#include "game/obstacle/wheel/EndWheel.h"
#include "game/obstacle/wheel/StopWheel.h"
#include "game/obstacle/wheel/WarpWheel.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

constexpr double STEP = 1.0 / 60;

class StopWarpEndTest : public ::testing::Test {
protected:
    test::CoreTestWorld world;
};

TEST_F(StopWarpEndTest, StopWheelBrakesReturnsAfterTwoSecondsAndRegains) {
    // Both directions are tried because braking and regaining change the size of the frequency and
    // must keep its sign.
    for (const double f : {0.5, -0.5}) {
        auto wheel = world.make<StopWheel>(AWheel::TYPE_STOP, 0, 0, 40, f);
        auto hero = world.makeHero(44, 0);
        wheel->stick(hero);
        hero->jump();  // full speed: brakes instead of throwing
        EXPECT_EQ(wheel->getState(), StopWheel::STATE_SLOW);
        EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_STICKED);
        wheel->tick(STEP);
        // The first braking step takes off a twentieth, 0.5 to 0.475, and 30 more are enough to
        // come down to the floor of 0.05.
        EXPECT_NEAR(wheel->getFrequency(), f * 0.95, 1e-12);
        for (int i = 0; i < 30; ++i) {
            wheel->tick(STEP);
        }
        EXPECT_NEAR(wheel->getFrequency(), f > 0 ? 0.05 : -0.05, 1e-12);
        // The ticks already made, one and then 30, count toward the two seconds of braking, which
        // are 120 steps.
        int steps = 31;
        while (wheel->getState() == StopWheel::STATE_SLOW && steps < 500) {
            wheel->tick(STEP);
            ++steps;
        }
        EXPECT_GT(steps * STEP, 2.0 - 1e-9);
        EXPECT_LE(steps * STEP, 2.0 + 2 * STEP);
        EXPECT_EQ(hero->getStickedObstacle(), wheel);  // still carried
        wheel->tick(STEP);
        EXPECT_NEAR(std::abs(wheel->getFrequency()), 0.05 + 0.025, 1e-12);
        hero->jump();  // regaining speed: throws
        EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_JUMPING);
        EXPECT_NEAR(hero->getJumpImpulsion().length(), 200, 1e-9);
        // The way back began with 0.025 in one step. At that rate the climb from 0.05 to 0.5 takes
        // 18, so 40 more are ample, and the speed must stop exactly at its old value.
        for (int i = 0; i < 40; ++i) {
            wheel->tick(STEP);
        }
        EXPECT_DOUBLE_EQ(wheel->getFrequency(), f);
    }
}

TEST_F(StopWarpEndTest, StopWheelTapWhileBrakedThrowsAndSlowWheelKeepsItsSpeed) {
    auto wheel = world.make<StopWheel>(AWheel::TYPE_STOP, 0, 0, 40, 0.5);
    auto hero = world.makeHero(44, 0);
    wheel->stick(hero);
    hero->jump();
    wheel->tick(STEP);
    // A second tap during the braking throws him and ends the braking at once.
    hero->jump();
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_JUMPING);
    EXPECT_EQ(wheel->getState(), StopWheel::STATE_MOVING);

    auto slow = world.make<StopWheel>(AWheel::TYPE_STOP, 0, 0, 40, 0.03);
    auto other = world.makeHero(44, 0);
    slow->stick(other);
    other->jump();
    slow->tick(STEP);
    // 0.03 is already under the floor of 0.05, and braking must not raise it.
    EXPECT_DOUBLE_EQ(slow->getFrequency(), 0.03);
}

class WarpTest : public StopWarpEndTest {
protected:
    void SetUp() override {
        a = world.make<WarpWheel>(
            AWheel::TYPE_WARP, 100, 100, 30, 0.5,
            {{"warpID", 1}, {"linkedWarpID", 2}, {"linkedObstacleData", {{"x", 600}, {"y", 100}}}});
        b = world.make<WarpWheel>(
            AWheel::TYPE_WARP, 600, 100, 30, 0.5,
            {{"warpID", 2}, {"linkedWarpID", 1}, {"linkedObstacleData", {{"x", 100}, {"y", 100}}}});
        // Each wheel was given the other's place as data; the live links can be set once both
        // exist.
        a->setLinkedWheel(b);
        b->setLinkedWheel(a);
        hero = world.makeHero(100, 40);
        hero->resetSpeed(fw::Point(0, 300));
        engine.init({hero}, {a, b});
    }
    // Steps until the warp has let the hero go; `screen` gives his place on screen at each step.
    int runUntilOut(const std::function<fw::Point(int)>& screen) {
        int steps = 0;
        while (steps < 600) {
            const fw::Point s = screen(steps);
            // This form sets the place on screen, which the warp watches to learn whether the view
            // has settled; his place in the level is a separate value. It comes before the step so
            // that the step sees it.
            hero->setPosition(s.x, s.y);
            world.step(engine, STEP);
            ++steps;
            // The wheel goes on from this state to idle, so it is looked for after each step. The
            // limit of 600 steps, ten seconds, ends the loop for a warp that hangs.
            if (a->getState() == WarpWheel::STATE_COMPLETE) {
                return steps;
            }
        }
        return steps;
    }
    std::shared_ptr<WarpWheel> a;
    std::shared_ptr<WarpWheel> b;
    std::shared_ptr<Player> hero;
    PhysicEngine engine;
};

TEST_F(WarpTest, HeroLeavesThePartnerWithHisEntrySpeedWithoutSticking) {
    fw::Point entry;
    hero->setDispatchStick(true);
    // Noted at the moment of landing, when the fall has already brought the speed above 300. The
    // exit must give back exactly this value.
    hero->addEventListener("actionStick", [&](fw::Event&) { entry = hero->getSpeed(); });
    int stepsIn = 0;
    while (hero->getStickedObstacle() != a && stepsIn < 100) {
        world.step(engine, STEP);
        ++stepsIn;
    }
    ASSERT_EQ(hero->getStickedObstacle(), a);
    EXPECT_NEAR(a->getObjectAngle(hero.get()), 3 * std::numbers::pi / 2, 1e-9);
    // The entering flash starts once he is a fifth of the way to the centre (k > 0.2): the third step of
    // the warp, the first being the one in which he touched.
    world.art.clips.clear();
    world.step(engine, STEP);
    EXPECT_EQ(std::count(world.art.clips.begin(), world.art.clips.end(), "warp_animation"), 0);
    world.step(engine, STEP);
    EXPECT_EQ(std::count(world.art.clips.begin(), world.art.clips.end(), "warp_animation"), 1);
    hero->jump();  // a tap changes nothing
    EXPECT_EQ(hero->getStickedObstacle(), a);
    const fw::Point centre(240, 160);
    const int steps = runUntilOut([&](int) { return centre; });
    EXPECT_LT(steps, 60);
    EXPECT_EQ(hero->getStickedObstacle(), nullptr);
    // He comes out at the partner's place. With the partner as his last collided object he falls
    // on through it without being caught, as the 40 steps further down show.
    EXPECT_EQ(hero->getLastCollidedObject(), b);
    EXPECT_NEAR(hero->getPosition().x, 600, 1e-9);
    EXPECT_GT(entry.y, 300);
    EXPECT_EQ(hero->getSpeed(), entry);
    EXPECT_TRUE(hero->visible());
    EXPECT_EQ(hero->alpha(), 1);
    EXPECT_EQ(world.sound.count("jump"), 0);
    // He entered at the top of the wheel (3π/2): the partner's flash points the opposite way.
    EXPECT_NEAR(world.art.lastClip("warp_animation")->display()->rotation(), std::numbers::pi / 2, 1e-9);
    for (int i = 0; i < 40; ++i) {
        world.step(engine, STEP);
    }
    EXPECT_EQ(hero->getStickedObstacle(), nullptr);
    EXPECT_GT(hero->getPosition().y, 100 + 30 + 8);
    EXPECT_EQ(a->getState(), WarpWheel::STATE_IDLE);
}

// The exit does not hang when the view cannot centre the hero: a view resting on the level's floor (the
// hero stays put on screen off-centre) lets him out as soon as it has settled, and any other view within
// about one second.
TEST_F(WarpTest, ExitWhenTheViewSettlesOrAfterOneSecond) {
    while (hero->getStickedObstacle() != a) {
        world.step(engine, STEP);
    }
    // Off-centre but unmoving. Entering and crossing take half a second, 30 steps, so a still view
    // may add fewer than 10.
    const int settled = runUntilOut([](int) { return fw::Point(240, 60); });
    EXPECT_LT(settled, 40);
    EXPECT_EQ(hero->getLastCollidedObject(), b);

    hero->resetSpeed(fw::Point(0, 300));
    hero->resetFallingState();
    hero->setPosition(fw::Point(100, 40));
    // The first trip left the wheel in STATE_COMPLETE. A tick of zero length gives it a turn
    // before he comes again, with no time passing.
    a->tick(0);
    while (hero->getStickedObstacle() != a) {
        world.step(engine, STEP);
    }
    // The place moves by one unit at each step and so never settles, which leaves the limit to
    // decide: 0.2 seconds to enter, 0.3 hidden and 1.0 waiting make 1.5, or 90 steps.
    const int drifting = runUntilOut([](int step) { return fw::Point(100 + step, 60); });
    EXPECT_GE(drifting * STEP, 0.2 + 0.3 + 1.0 - 2 * STEP);
    EXPECT_LE(drifting * STEP, 0.2 + 0.3 + 1.0 + 3 * STEP);
    EXPECT_EQ(hero->getStickedObstacle(), nullptr);
}

TEST_F(WarpTest, DestroyedWhileWarpingGivesTheHeroBack) {
    while (hero->getStickedObstacle() != a) {
        world.step(engine, STEP);
    }
    // 15 steps are 0.25 seconds, past the 0.2 of entering and still within the 0.3 of crossing.
    for (int i = 0; i < 15; ++i) {  // into the hidden crossing
        world.step(engine, STEP);
    }
    ASSERT_EQ(a->getState(), WarpWheel::STATE_TRANSLATE);
    EXPECT_FALSE(hero->visible());
    const auto clocked = world.juggler->numObjects();
    // The engine lets go of the wheel first, so that no later step works on a destroyed one.
    engine.destroyObstacle(a);
    a->destroy();
    EXPECT_FALSE(a->isActive());
    EXPECT_LE(world.juggler->numObjects(), clocked);
    EXPECT_TRUE(hero->visible());
    EXPECT_EQ(hero->alpha(), 1);
    EXPECT_EQ(hero->getStickedObstacle(), nullptr);
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_FALLING);
    // The partner forgets a partner that is gone when the hero next comes to it.
    hero->setPosition(fw::Point(600, 66));
    hero->resetSpeed();
    b->stick(hero);
    EXPECT_EQ(b->getLinkedWheel(), nullptr);
}

TEST_F(StopWarpEndTest, WarpWithoutPartnerIsAPlainWheel) {
    // It names a partner but has no linkedObstacleData, so there is no place to send him, and a
    // tap throws him with the usual 200.
    auto lone = world.make<WarpWheel>(AWheel::TYPE_WARP, 0, 0, 40, 0.5, {{"warpID", 1}, {"linkedWarpID", 9}});
    EXPECT_FALSE(lone->hasPartnerRecord());
    auto hero = world.makeHero(0, 44);
    lone->stick(hero);
    lone->tick(STEP);
    hero->jump();
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_JUMPING);
    EXPECT_NEAR(hero->getJumpImpulsion().length(), 200, 1e-9);
}

TEST_F(StopWarpEndTest, EndWheelWinsAndSetsItsTowerOnFire) {
    auto end = world.make<EndWheel>(AWheel::TYPE_END, 0, 0, 90, 0.2);
    auto hero = world.makeHero(0, 94);
    std::vector<std::string> order;
    hero->setDispatchStick(true);
    hero->addEventListener("actionStick", [&](fw::Event&) { order.push_back("stick"); });
    fw::listen(*hero, Player::STATUS_WIN, [&] { order.push_back("win"); });
    end->stick(hero);
    // The landing is announced before the win, and both happen within the one call to stick.
    EXPECT_EQ(order, (std::vector<std::string>{"stick", "win"}));
    EXPECT_TRUE(end->isWon());
    EXPECT_EQ(world.art.lastClip("princess_afraid")->fps(), 12);
    ASSERT_NE(end->getFireAnimation(), nullptr);
    // Index 0 is the bottom of the display list, so the fire is drawn behind the rest of the
    // wheel.
    EXPECT_EQ(end->getChildIndex(end->getFireAnimation()->display().get()), 0);
    EXPECT_NEAR(end->getFireAnimation()->display()->scaleX(), end->getBaseScale() * 170 / 133, 1e-12);
    EXPECT_EQ(hero->getStickedObstacle(), end);
    const auto before = world.juggler->numObjects();
    end->destroy();
    // Two objects leave the clock with the wheel; what the hero has there stays, since he is not
    // destroyed with it.
    EXPECT_EQ(world.juggler->numObjects(), before - 2);
}

}  // namespace
}  // namespace zindo
