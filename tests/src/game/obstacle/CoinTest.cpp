/*
 * Tests coins from both sides: the engine deciding by distance whether a coin is collected,
 * attracted or left alone, and the flight of an attracted coin toward its target. Ring tests go
 * through the engine with a hero at rest, whereas flight tests call tick() on the coin directly.
 * Outcomes are read from the coin's own state, from the hero's events, and from the sounds and
 * achievements the world recorded.
 */
#include <gtest/gtest.h>

#include "game/core/physics/PhysicEngine.h"
#include "game/obstacle/Coin.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

class CoinTest : public ::testing::Test {
protected:
    // The magnet radius is static and outlives a test, so a test that changes it would otherwise
    // alter the ones after it.
    void TearDown() override { Coin::setMagnetRadius(20); }
    test::CoreTestWorld world;
};

// The magnet ring is the magnet radius + 8 for the hero, the collect ring 18.
TEST_F(CoinTest, MagnetAndCollectRings) {
    struct Case {
        int magnet;
        double distance;
        const char* outcome;  // "collected", "attracted" or "untouched"
    };
    // Both limits are strict: 18 is no longer collected, and 28 or 88 is no longer attracted.
    // Distance 17 with a magnet of 80 shows that the collect ring does not grow with the magnet.
    const Case cases[] = {
        {20, 17, "collected"},   {20, 17.99, "collected"}, {20, 18, "attracted"},
        {20, 20, "attracted"},   {20, 27.99, "attracted"}, {20, 28, "untouched"},
        {80, 87.9, "attracted"}, {80, 88, "untouched"},    {80, 17, "collected"},
    };
    for (const auto& c : cases) {
        Coin::setMagnetRadius(c.magnet);
        PhysicEngine engine;
        auto hero = world.makeHero(0, 0);
        auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 100, 40, 0);
        wheel->stick(hero);  // at rest: the coin test runs at his present place
        auto coin = world.makeCoin(c.distance, 0);
        int touched = 0;
        int collected = 0;
        fw::listen(*hero, Coin::COIN_TOUCHED, [&](const std::shared_ptr<Coin>&) { ++touched; });
        fw::listen(*hero, Player::COIN_COLLECTED, [&](const std::shared_ptr<Coin>& taken) {
            EXPECT_EQ(taken, coin);
            ++collected;
        });
        engine.init({hero}, {coin});
        engine.ticks(1.0 / 60);
        const std::string outcome = coin->isTaken()     ? "collected"
                                    : coin->hasTarget() ? "attracted"
                                                        : "untouched";
        EXPECT_EQ(outcome, c.outcome) << c.magnet << " at " << c.distance;
        EXPECT_EQ(collected, coin->isTaken() ? 1 : 0);
        // A coin collected at once sends no touched event, and an attracted one is not yet
        // collected. Either way it leaves the engine's list, so the engine does not find it again.
        EXPECT_EQ(touched, coin->hasTarget() ? 1 : 0);
        EXPECT_EQ(engine.getCoinList().empty(), outcome != "untouched");
    }
}

TEST_F(CoinTest, AttractedCoinFliesFasterEachFrameAndIsCollectedWithin23) {
    auto hero = world.makeHero(0, 0);
    auto coin = world.makeCoin(60, 0);
    hero->attractCoin(coin);
    EXPECT_TRUE(coin->hasTarget());
    double expectedX = 60;
    double step = 3;
    int frames = 0;
    while (!coin->isTaken() && frames < 100) {
        const double before = coin->getPosition().x;
        // Taken before the tick, because the coin is collected on the frame that starts within 23,
        // not on the one that brings it there.
        const bool within = before < 23;
        // Zero elapsed time still moves the coin: its flight goes by calls, not by seconds.
        coin->tick(0);
        ++frames;
        if (within) {
            EXPECT_TRUE(coin->isTaken());
            break;
        }
        // The step grows before it is used, so the first move is 3.4 and the second 3.8, taking
        // the coin from 60 to 56.6 and then 52.8.
        step += 0.4;
        expectedX -= step;
        EXPECT_NEAR(coin->getPosition().x, expectedX, 1e-9) << frames;
    }
    EXPECT_TRUE(coin->isTaken());
    EXPECT_EQ(frames, 1 + 8);  // 3.4, 3.8 ... 6.2 bring it from 60 to 22.4
    EXPECT_FALSE(coin->getClip()->display()->visible());
    EXPECT_EQ(world.services.achievements.back().first, "coin");
}

TEST_F(CoinTest, DiamondIsFixedByItsRecordAndCountsAsDiamond) {
    auto diamond = world.makeCoin(0, 0, true);
    auto plain = world.makeCoin(0, 0, false);
    EXPECT_TRUE(diamond->isDiamond());
    EXPECT_FALSE(plain->isDiamond());
    // The two kinds use different clips at different speeds, so the lookup by name also shows
    // which picture each coin was given.
    EXPECT_EQ(world.art.lastClip("mini_diamond")->fps(), 24);
    EXPECT_EQ(world.art.lastClip("mini_coin")->fps(), 18);
    auto hero = world.makeHero(0, 0);
    hero->collectCoin(diamond);
    ASSERT_EQ(world.services.achievements.size(), 1u);
    EXPECT_EQ(world.services.achievements[0], std::make_pair(std::string("diamond"), 1));
    const auto* coinSound = world.sound.last("coin");
    // An assertion that stops the test, since the lines below dereference the pointer.
    ASSERT_NE(coinSound, nullptr);
    EXPECT_GE(coinSound->volume, 0.5);
    EXPECT_LT(coinSound->volume, 1.0);
}

TEST_F(CoinTest, DestroyDropsTargetAndTakesTheClipOffTheClock) {
    auto hero = world.makeHero(0, 0);
    // Counted after the hero is made, so his own animations are not part of the difference and the
    // one added object is the coin's clip.
    const auto before = world.juggler->numObjects();
    auto coin = world.makeCoin(50, 0);
    EXPECT_EQ(world.juggler->numObjects(), before + 1);
    hero->attractCoin(coin);
    coin->destroy();
    EXPECT_EQ(coin->getTarget(), nullptr);
    EXPECT_EQ(world.juggler->numObjects(), before);
    coin->tick(0);  // nothing left to move
}

}  // namespace
}  // namespace zindo
