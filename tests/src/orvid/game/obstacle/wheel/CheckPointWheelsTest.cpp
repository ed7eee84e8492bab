/*
 * Lets a hero stick to checkpoint wheels and payable checkpoint wheels and checks what they log,
 * store, play and show. The services of the test world record events, saves and checkpoint times,
 * and a wheel reads that stored state when it is made, so the order of preparing the world and
 * making the wheel matters. A first arrival tells the hero's listeners, then writes the time and
 * starts the opening, which runs on the time given to the juggler. A payable wheel leaves saving
 * to others.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "orvid/game/obstacle/wheel/CheckPointWheel.h"
#include "orvid/game/obstacle/wheel/PCPWheel.h"
#include "support/core/CoreTestWorld.h"

namespace zindo::orvid {
namespace {

using Params = std::map<std::string, std::string>;

class CheckPointWheelsTest : public ::testing::Test {
protected:
    // The stored time for this index decides whether the wheel starts closed or open, so it must
    // be in place before the call.
    std::shared_ptr<CheckPointWheel> checkPoint(int index) {
        return world.make<CheckPointWheel>(CheckPointWheel::TYPE, 0, 0, 80, 0.2, {{"index", index}});
    }
    test::CoreTestWorld world;
};

TEST_F(CheckPointWheelsTest, FirstArrivalLogsStoresAndOpens) {
    struct Case {
        int index;
        std::vector<std::pair<std::string, Params>> events;
    };
    // Each first arrival logs the level reached; checkpoint 1 also logs the end of the tutorial.
    const Case cases[] = {
        {1,
         {{"fb_mobile_level_achieved", {{"fb_level", "1"}}},
          {"fb_mobile_tutorial_completion", {{"fb_success", "1"}}}}},
        {4, {{"fb_mobile_level_achieved", {{"fb_level", "4"}}}}},
    };
    for (const auto& c : cases) {
        // Both cases share one world, so the events of the first must go before the second is
        // compared.
        world.services.appEvents.clear();
        auto wheel = checkPoint(c.index);
        EXPECT_EQ(wheel->getState(), CheckPointWheel::STATE_CLOSED);
        EXPECT_EQ(wheel->getCaptiveTexture(), "character_0" + std::to_string(c.index) + "_cry");
        auto hero = world.makeHero(0, 84);
        wheel->stick(hero);
        EXPECT_EQ(world.services.appEvents, c.events) << c.index;
        EXPECT_EQ(world.services.checkPointTimes[static_cast<std::size_t>(c.index)], 2);
        EXPECT_EQ(wheel->getState(), CheckPointWheel::STATE_OPENING);
        EXPECT_EQ(world.services.friendsChecks.back(), true);
        // The sound log isn't cleared between the cases, hence 1 after the first door and 2 after
        // the second.
        EXPECT_EQ(world.sound.count("stoneDoor"), c.index == 1 ? 1 : 2);
    }
}

TEST_F(CheckPointWheelsTest, ListenerRunsBeforeTheStoreWriteAndReturnIsQuiet) {
    auto wheel = checkPoint(3);
    auto hero = world.makeHero(0, 84);
    int arrivals = 0;
    fw::listen(*hero, Player::STATUS_CHECK_POINT, [&](const std::shared_ptr<AWheel>& reached) {
        ++arrivals;
        EXPECT_EQ(reached, wheel);
        EXPECT_NE(std::dynamic_pointer_cast<CheckPointWheel>(reached), nullptr);
        // Just the first arrival finds the checkpoint unreached; the second call of this listener
        // comes after the time was stored.
        if (arrivals == 1) {
            EXPECT_EQ(world.services.getCheckPointTime(3), -1);  // still unreached here
            world.services.saveCheckPointTime(60000, 3);
        }
    });
    wheel->stick(hero);
    // The 60000 written by the listener has been replaced, which proves that the wheel writes
    // after its listeners have run.
    EXPECT_EQ(world.services.getCheckPointTime(3), 2);
    // Leaving and coming back to the wheel: the event again, nothing else.
    std::shared_ptr<AWheel> left;
    fw::listen(*hero, Player::STATUS_CHECK_POINT_LEFT, [&](const std::shared_ptr<AWheel>& w) { left = w; });
    hero->jump();
    EXPECT_EQ(left, wheel);
    // The counts are taken between the two arrivals, so a second save or log entry would show up
    // as a difference.
    const auto saves = world.services.saves.size();
    const auto events = world.services.appEvents.size();
    hero->resetSpeed();
    wheel->stick(hero);
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(world.services.saves.size(), saves);
    EXPECT_EQ(world.services.appEvents.size(), events);
    // A wheel made later reads the stored value and starts open.
    auto again = checkPoint(3);
    EXPECT_EQ(again->getState(), CheckPointWheel::STATE_OPENED);
    EXPECT_FALSE(again->getLock()->visible());
    // A wheel that starts open has the same bar scale and tower height that the opening sequence
    // ends with, so it looks the same either way.
    EXPECT_NEAR(again->getBar()->scaleY(), 0.13, 1e-12);
    EXPECT_EQ(again->getTower()->y(), -99);
    EXPECT_EQ(again->getCaptiveTexture(), "character_03");
}

TEST_F(CheckPointWheelsTest, OpeningSequenceOnTheGameClock) {
    auto wheel = checkPoint(7);
    EXPECT_EQ(world.art.texts.back(), "7");
    auto hero = world.makeHero(0, 84);
    wheel->stick(hero);
    hero->jump();  // leaving during the opening does not stop it
    // Half of the 3 seconds the tower takes from -56 to -99. On its way it shakes between x -48
    // and -47, and the number keeps its distance to the tower.
    world.juggler->advanceTime(1.5);
    EXPECT_LT(wheel->getTower()->y(), -56);
    EXPECT_GT(wheel->getTower()->y(), -99);
    const double tx = wheel->getTower()->x();
    EXPECT_TRUE(tx == -48 || tx == -47) << tx;
    EXPECT_NEAR(wheel->getNumber()->y() - (-28), wheel->getTower()->y() - (-56), 1e-9);
    EXPECT_FALSE(wheel->isHappy());
    // The tiny extra makes sure that rounding doesn't leave the clock just short of the 3 seconds
    // at which the captive is freed.
    world.juggler->advanceTime(1.5 + 1e-9);
    EXPECT_NEAR(wheel->getTower()->y(), -99, 1e-9);
    EXPECT_TRUE(wheel->isHappy());
    EXPECT_EQ(wheel->getCaptiveTexture(), "character_07");
    EXPECT_EQ(world.sound.count("rescue"), 1);
    world.juggler->advanceTime(1.0);
    EXPECT_NEAR(wheel->getBar()->scaleY(), 0.13, 1e-9);
    EXPECT_NEAR(wheel->getLock()->alpha(), 0, 1e-9);
    EXPECT_NEAR(wheel->getLock()->y(), 30, 1e-9);
    EXPECT_EQ(wheel->getState(), CheckPointWheel::STATE_OPENING);
    // The happy captive stands still while the game clock does not move.
    wheel->advanceCaptive(0.1);
    const double x = wheel->getCaptive()->x();
    wheel->advanceCaptive(0.1);
    EXPECT_EQ(wheel->getCaptive()->x(), x);
}

TEST_F(CheckPointWheelsTest, DestroyDuringTheOpeningCancelsItsTweens) {
    auto wheel = checkPoint(2);
    auto hero = world.makeHero(0, 84);
    // The juggler may already hold other objects, so the test compares with this count and not
    // with zero.
    const auto before = world.juggler->numObjects();
    wheel->stick(hero);
    EXPECT_GT(world.juggler->numObjects(), before);
    wheel->destroy();
    EXPECT_EQ(world.juggler->numObjects(), before);
    // Five seconds lie well past the moment of the rescue sound, so a tween that survived the
    // destroy would be heard here.
    world.juggler->advanceTime(5);
    EXPECT_EQ(world.sound.count("rescue"), 0);
}

TEST_F(CheckPointWheelsTest, PayableCheckPointPricesAndPurchase) {
    const int prices[] = {200, 500, 800, 1000, 1100, 1200, 1300, 1400, 1500};
    for (int segment = 1; segment <= 9; ++segment) {
        // The number before the underscore picks the price: "5_2" belongs to segment 5 and costs
        // 1100.
        auto wheel =
            world.make<PCPWheel>(PCPWheel::TYPE, 0, 0, 40, 0.5, {{"name", std::to_string(segment) + "_2"}});
        EXPECT_EQ(wheel->getPrice(), prices[segment - 1]) << segment;
        EXPECT_EQ(wheel->getPCPName(), std::to_string(segment) + "_2");
    }
    // The purchase has to be known before the wheel is made, because a bought wheel is active from
    // the start.
    world.services.boughtPCP.insert("2_1");
    auto bought = world.make<PCPWheel>(PCPWheel::TYPE, 0, 0, 40, 0.5, {{"name", "2_1"}});
    EXPECT_TRUE(bought->isActivated());
    EXPECT_EQ(bought->getBackTexture(), "checkpointWheel_on");
    bought->tick(0.25);
    // A quarter second turns the star by -pi/4, half a turn per second; the star of an unpaid
    // wheel stays still.
    EXPECT_NEAR(bought->getStar()->rotation(), -std::numbers::pi / 4, 1e-12);

    auto wheel = world.make<PCPWheel>(PCPWheel::TYPE, 0, 0, 40, 0.5, {{"name", "5_1"}});
    EXPECT_FALSE(wheel->isActivated());
    wheel->tick(0.25);
    EXPECT_EQ(wheel->getStar()->rotation(), 0);
    auto hero = world.makeHero(0, 44);
    std::vector<std::string> events;
    fw::listen(*hero, Player::STATUS_PAYABLE_CHECK_POINT, [&](const std::shared_ptr<AWheel>& reached) {
        EXPECT_EQ(reached, wheel);
        EXPECT_NE(std::dynamic_pointer_cast<PCPWheel>(reached), nullptr);
        events.push_back("pcp");
    });
    fw::listen(*hero, Player::STATUS_CHECK_POINT_LEFT, [&](const std::shared_ptr<AWheel>& w) {
        EXPECT_EQ(w, wheel);
        events.push_back("left");
    });
    wheel->stick(hero);
    wheel->activate();
    EXPECT_EQ(wheel->getBackTexture(), "checkpointWheel_on");
    // A repeated activation must build no second set of images, so the number of images made so
    // far has to stay the same.
    const auto images = world.art.images.size();
    wheel->activate();
    EXPECT_EQ(world.art.images.size(), images);
    // Leaving a payable wheel sends the same event as leaving a normal checkpoint.
    hero->jump();
    EXPECT_EQ(events, (std::vector<std::string>{"pcp", "left"}));
    EXPECT_TRUE(world.services.saves.empty());  // the wheel itself saves nothing
}

}  // namespace
}  // namespace zindo::orvid
