/*
 * Tests the hero without running the engine: jump sounds and counters, the choice of animation,
 * death and revival, and the events sent on sticking to each kind of wheel. Sticking is started by
 * hand through the wheel or the hero, and speed is fed in through applyAccel(). The fixture
 * collects event names in one list, so tests can compare the order of events as well as their
 * number. The world's services and sounds add up over a test, so loops compare against running
 * totals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/physics/Player.h"
#include "game/events/PlayerEvent.h"
#include "orvid/game/obstacle/wheel/CheckPointWheel.h"
#include "orvid/game/obstacle/wheel/PCPWheel.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

class PlayerTest : public ::testing::Test {
protected:
    // Records the hero's events in order.
    void listen(Player& hero) {
        // The listeners write into the fixture's list, which several heroes can share, so tests
        // that make more than one clear it in between.
        for (const char* type :
             {Player::STATUS_DEAD.name(), Player::STATUS_WIN.name(), Player::SAFE_WHEEL.name(),
              Player::STATUS_CHECK_POINT.name(), Player::STATUS_PAYABLE_CHECK_POINT.name(),
              Player::STATUS_CHECK_POINT_LEFT.name(), PlayerEvent::ACTION_STICK.name(),
              PlayerEvent::ACTION_UNSTICK.name()}) {
            hero.addEventListener(type, [this, type](fw::Event&) { events.push_back(type); });
        }
    }
    test::CoreTestWorld world;
    std::vector<std::string> events;
};

TEST_F(PlayerTest, OnlyAReleaseWithTwoNonZeroComponentsSoundsAndCounts) {
    struct Case {
        fw::Point impulsion;
        bool counted;
    };
    // A zero in either component keeps the release silent, however strong the other is; {200, 1}
    // counts although it is nearly flat, and negative values count like positive ones.
    const Case cases[] = {
        {{0, -200}, false}, {{0, 0}, false}, {{150, 0}, false}, {{200, 1}, true}, {{-3, -4}, true}};
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 100, 40, 0);
    int expected = 0;
    for (const auto& c : cases) {
        auto hero = world.makeHero(0, 0);
        hero->stick(wheel);
        hero->setJumpImpulsion(c.impulsion);
        // Counters and sounds belong to the world and are not reset between cases, so the expected
        // total only grows.
        expected += c.counted ? 1 : 0;
        EXPECT_EQ(world.services.counters["jump"], expected) << c.impulsion.x << "," << c.impulsion.y;
        EXPECT_EQ(world.sound.count("jump"), expected);
        EXPECT_EQ(hero->getCurrentAnimation() == Player::SPEED_TEXTURE, c.counted);
        // The hero never keeps a last collided obstacle when released.
        EXPECT_EQ(hero->getLastCollidedObject(), nullptr);
    }
    const auto* jump = world.sound.last("jump");
    // The volume is not one fixed value, so only its range is checked: 0.3 may occur, 0.8 may not.
    EXPECT_GE(jump->volume, 0.3);
    EXPECT_LT(jump->volume, 0.8);
}

TEST_F(PlayerTest, FlightAnimationFollowsSpeedAroundTwoHundredFifty) {
    struct Case {
        const char* from;
        fw::Point speed;
        const char* to;
    };
    // Speed is the length of the vector: (150, 200) gives exactly 250. Both animations hold at
    // that value, so the switch needs a speed strictly below or above it, as 149.9 (249.94) and
    // 150.1 (250.06) show. The landing animation is not replaced at any speed tested.
    const Case cases[] = {
        {Player::SPEED_TEXTURE, {150, 200}, Player::SPEED_TEXTURE},  // exactly 250
        {Player::SPEED_TEXTURE, {149.9, 200}, Player::IDLE_TEXTURE},
        {Player::IDLE_TEXTURE, {150, 200}, Player::IDLE_TEXTURE},
        {Player::IDLE_TEXTURE, {150.1, 200}, Player::SPEED_TEXTURE},
        {Player::STICK_TEXTURE, {0, 900}, Player::STICK_TEXTURE},
    };
    for (const auto& c : cases) {
        auto hero = world.makeHero(0, 0);
        hero->setBodyAnimation(c.from);
        hero->resetSpeed(c.speed);
        // Zero acceleration leaves the speed as it was set, so this call only makes the hero
        // choose his animation again.
        hero->applyAccel(fw::Point(0, 0), 1.0 / 60);
        EXPECT_EQ(hero->getCurrentAnimation(), c.to) << c.from << " " << c.speed.x;
    }
    // After one second of fast flight the hero shows his fall.
    auto hero = world.makeHero(0, 0);
    hero->setBodyAnimation(Player::SPEED_TEXTURE);
    hero->resetSpeed(fw::Point(0, 400));
    int steps = 0;
    while (hero->getCurrentAnimation() == Player::SPEED_TEXTURE && steps < 100) {
        hero->applyAccel(fw::Point(0, 0), 1.0 / 60);
        ++steps;
    }
    EXPECT_EQ(hero->getCurrentAnimation(), Player::FALL_TEXTURE);
    // Sixty additions of 1 / 60 may end a hair under one second in floating point, so one extra
    // step is allowed.
    EXPECT_GE(steps, 60);
    EXPECT_LE(steps, 61);
}

TEST_F(PlayerTest, DiesOnceUntilRevived) {
    auto hero = world.makeHero(0, 0);
    listen(*hero);
    hero->picked("wheel_3");
    // Being picked and falling both lead to the same death. Whichever comes first counts, and
    // later ones send no event and play no sound until revive() makes him mortal again.
    hero->fall();
    hero->picked("wheel_3");
    EXPECT_EQ(events, std::vector<std::string>{Player::STATUS_DEAD.name()});
    EXPECT_EQ(world.sound.count("death"), 1);
    EXPECT_EQ(world.sound.last("death")->volume, 1);
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_INACTIVE);
    hero->revive();
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_FALLING);
    EXPECT_EQ(hero->getCurrentAnimation(), Player::IDLE_TEXTURE);
    hero->fall();
    // The list was never cleared, so 2 is the death before the revival plus the one after it.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PlayerTest, ReviveTakesTheHeroOffTheWheelHeSatOn) {
    auto hero = world.makeHero(0, 0);
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 44, 40, 0);
    wheel->stick(hero);
    hero->setAlpha(0.8);
    hero->revive();
    // Both sides of the link must be undone: the hero forgets the wheel and the wheel drops him
    // from its list. The last check sticks him again, which works only if neither side still holds
    // the other.
    EXPECT_EQ(hero->getStickedObstacle(), nullptr);
    EXPECT_TRUE(wheel->getStickedObjectList().empty());
    EXPECT_EQ(hero->alpha(), 1);
    EXPECT_NO_THROW(wheel->stick(hero));
}

TEST_F(PlayerTest, StickEventsOnlyWhileSwitchedOn) {
    auto hero = world.makeHero(0, 0);
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 44, 40, 0);
    listen(*hero);
    // No switch has been set yet, so these rounds show that stick events are off by default.
    for (int i = 0; i < 3; ++i) {
        wheel->stick(hero);
        hero->jump();
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string(PlayerEvent::ACTION_STICK.name())), 0);
    hero->setDispatchStick(true);
    hero->setDispatchUnstick(true);
    std::shared_ptr<AObstacle> carried;
    fw::listen(*hero, PlayerEvent::ACTION_STICK,
               [&](const std::shared_ptr<AObstacle>& obstacle, fw::Event& e) {
                   carried = obstacle;
                   EXPECT_EQ(static_cast<PlayerEvent&>(e).getObstacle(), obstacle);
               });
    // Drops what the three silent rounds recorded, so the list below holds one stick and one jump
    // only.
    events.clear();
    wheel->stick(hero);
    hero->jump();
    // The safe-wheel event precedes the stick event, and it has no switch of its own here.
    EXPECT_EQ(events, (std::vector<std::string>{Player::SAFE_WHEEL.name(), PlayerEvent::ACTION_STICK.name(),
                                                PlayerEvent::ACTION_UNSTICK.name()}));
    EXPECT_EQ(carried, wheel);
}

// Which kinds are safe wheels, and the order of the hero's events when he sticks to each kind.
TEST_F(PlayerTest, EventsOfASticksByWheelKind) {
    struct Case {
        const char* type;
        nlohmann::json extra;
        std::vector<std::string> events;
    };
    const std::string stick = PlayerEvent::ACTION_STICK.name();
    const std::string safe = Player::SAFE_WHEEL.name();
    // The spike kills without a stick event, while the end wheel and both checkpoint kinds send
    // theirs after it. The unstick switch stays off, so no unstick event can appear in these
    // lists.
    const Case cases[] = {
        {AWheel::TYPE_BASIC, {}, {safe, stick}},
        {AWheel::TYPE_SPIKE, {}, {Player::STATUS_DEAD.name()}},
        {AWheel::TYPE_HALF, {{"angle", 180}}, {stick}},  // spikes turned to the top half; he comes from below
        {AWheel::TYPE_POWER, {{"power", 10}}, {safe, stick}},
        {AWheel::TYPE_EJECT, {{"angle", 10}}, {stick}},
        {AWheel::TYPE_BUMPER, {}, {stick}},
        {AWheel::TYPE_BOMB, {}, {stick}},
        {AWheel::TYPE_STOP, {}, {safe, stick}},
        {AWheel::TYPE_WARP, {{"linkedObstacleData", {{"x", 500}, {"y", 0}}}}, {stick}},
        {AWheel::TYPE_END, {}, {stick, Player::STATUS_WIN.name()}},
        {orvid::CheckPointWheel::TYPE, {{"index", 2}}, {safe, stick, Player::STATUS_CHECK_POINT.name()}},
        {orvid::PCPWheel::TYPE, {{"name", "3_1"}}, {safe, stick, Player::STATUS_PAYABLE_CHECK_POINT.name()}},
    };
    for (const auto& c : cases) {
        // y grows downward, so the hero at (0, 44) is below the wheel, on the side the half
        // wheel's case relies on.
        auto hero = world.makeHero(0, 44);
        hero->setDispatchStick(true);
        listen(*hero);
        events.clear();
        auto wheel = world.makeWheel(c.type, 0, 0, 40, 0.5, c.extra);
        wheel->stick(hero);
        EXPECT_EQ(events, c.events) << c.type;
        // One table checks two things: isSafeWheel() must say yes for exactly those kinds whose
        // expected events include the safe one.
        EXPECT_EQ(Player::isSafeWheel(wheel.get()), std::count(c.events.begin(), c.events.end(), safe) == 1)
            << c.type;
        wheel->destroy();
    }
}

TEST_F(PlayerTest, StickShowsTheLandingOnceThenIdleFacingTheTurn) {
    auto hero = world.makeHero(0, 0);
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 44, 40, 0.5);
    wheel->stick(hero);
    EXPECT_EQ(hero->getCurrentAnimation(), Player::STICK_TEXTURE);
    EXPECT_EQ(hero->getBodyClip()->display()->scaleX(), -1);  // clockwise wheel
    // Four frames at 20 fps last 0.2 s; the extra millisecond carries the clock past the end of
    // the landing animation.
    world.juggler->advanceTime(4.0 / 20 + 0.001);             // four frames at 20 fps
    EXPECT_EQ(hero->getCurrentAnimation(), Player::IDLE_TEXTURE);
    EXPECT_EQ(hero->getBodyClip()->display()->scaleX(), -1);
    auto counter = world.makeWheel(AWheel::TYPE_BASIC, 0, 44, 40, -0.5);
    // He has to leave the first wheel before another can take him. The opposite frequency then
    // flips his facing, so scaleX goes from -1 to 1.
    hero->jump();
    counter->stick(hero);
    EXPECT_EQ(hero->getBodyClip()->display()->scaleX(), 1);
}

}  // namespace
}  // namespace zindo
