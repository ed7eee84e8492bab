/*
 * Checks where the two faces of a sloped wall lie, how a moving body comes to rest on one, how it
 * slides and leaves, and how the wall is drawn from tiles. Collision tests give a hero and a wall
 * to PhysicEngine and read the chosen face back from the wall; sliding and jump tests put the hero
 * on a face with stickOnWall and skip the collision. As y grows downwards on screen, the face
 * called up is the lower one to the eye.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/physics/PhysicEngine.h"
#include "game/obstacle/wall/AWall.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

constexpr double STEP = 1.0 / 60;

class AWallTest : public ::testing::Test {
protected:
    test::CoreTestWorld world;
    PhysicEngine engine;
};

TEST_F(AWallTest, FacesAndPushesOfASlopeOfOne) {
    // A face lies 11 from the centre line measured square to it, which on slope m shifts the
    // intercept by 11 * sqrt(1 + m * m), here 15.556. Each push stands square to the wall with
    // length 180, so both parts are 180 / sqrt(2) = 127.2792.
    auto wall = world.makeWall(0, 0, 200, 200);
    EXPECT_NEAR(wall->getUpLineEquation().getYIntercept(), 11 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(wall->getDownLineEquation().getYIntercept(), -11 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(wall->getUpWallResistance().x, -127.2792, 1e-4);
    EXPECT_NEAR(wall->getUpWallResistance().y, 127.2792, 1e-4);
    EXPECT_NEAR(wall->getDownWallResistance().x, 127.2792, 1e-4);
    EXPECT_NEAR(wall->getDownWallResistance().y, -127.2792, 1e-4);
}

// The face is chosen from the body's previous place: from the side of greater y the up face, from the other
// side or from exactly on the centre line the down face; either way the body ends 2.6 inside the face line.
TEST_F(AWallTest, BodySticksOnTheFaceItCameFromTwoPointSixInside) {
    struct Case {
        fw::Point at;
        bool up;
    };
    // The centre line is y = x. At x = 100 a body at y = 105 lies 5 / sqrt(2) = 3.54 from it, so
    // it starts within the wall's 11 and crosses no face to get there.
    const Case cases[] = {{{100, 105}, true}, {{100, 95}, false}, {{100, 100}, false}};
    for (const auto& c : cases) {
        auto wall = world.makeWall(0, 0, 200, 200);
        auto hero = world.makeHero(c.at.x, c.at.y);
        hero->resetSpeed();
        PhysicEngine local;
        local.init({hero}, {wall});
        local.ticks(STEP);
        ASSERT_EQ(hero->getStickedObstacle(), wall) << c.at.y;
        const LineEquation* face = wall->getActiveLineEquation(hero.get());
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face == &wall->getUpLineEquation(), c.up) << c.at.y;
        const double m = face->getSlope();
        const fw::Point p = hero->getPosition();
        const double distance = std::abs(m * p.x - p.y + face->getYIntercept()) / std::sqrt(1 + m * m);
        EXPECT_NEAR(distance, 2.6, 1e-9);
        // Inside means toward the centre line.
        const double centre =
            std::abs(m * p.x - p.y + wall->getLineEquation().getYIntercept()) / std::sqrt(1 + m * m);
        EXPECT_NEAR(centre, 11 - 2.6, 1e-9);
    }
}

// A move that crosses the whole wall in one step still hits it, through the segment test.
TEST_F(AWallTest, FastBodyCrossingTheWallInOneStepSticks) {
    // The wall is almost flat and fills y from about 89 to 111. The move runs from 160 to about
    // 70, so neither end of it lies in that band and a test of the end place alone would miss the
    // hit.
    auto wall = world.makeWall(0, 100, 400, 100.1);
    auto hero = world.makeHero(200, 160);
    hero->resetSpeed(fw::Point(0, -5400));  // 90 units in one step of 1/60
    engine.init({hero}, {wall});
    engine.ticks(STEP);
    ASSERT_EQ(hero->getStickedObstacle(), wall);
    EXPECT_EQ(wall->getActiveLineEquation(hero.get()), &wall->getUpLineEquation());
    EXPECT_GT(hero->getPosition().y, 100);
}

TEST_F(AWallTest, FallingBodyHitsTheWallThroughThePhysics) {
    auto wall = world.makeWall(0, 100, 400, 100.1);
    auto hero = world.makeHero(100, 60);
    hero->resetSpeed(fw::Point(0, 300));
    engine.init({hero}, {wall});
    // At 300 a second he falls a little over 5 a step, much less than the wall's thickness of 22.
    // The count of 60 ends the loop if he never sticks.
    for (int i = 0; i < 60 && hero->getState() != StickablePhysicObject::STATE_STICKED; ++i) {
        engine.ticks(STEP);
    }
    ASSERT_EQ(hero->getStickedObstacle(), wall);
    EXPECT_EQ(wall->getActiveLineEquation(hero.get()), &wall->getDownLineEquation());
    EXPECT_NEAR(hero->getSpeed().y, 0.0, 1e-3);  // a flat wall keeps only the speed along it
}

// Sliding on a slope of 1: the acceleration is (448.33, 448.33) on the top side and (450, 450) underneath;
// on a wall the speed never goes above 380.
TEST_F(AWallTest, SlidingAccelerationAndSpeedCap) {
    struct Case {
        bool up;
        double acceleration;
    };
    // The false case is the down face, the side of smaller y and so the top on screen; that is why
    // it goes with 448.33 and the true case with 450.
    for (const Case c : {Case{false, 448.3333333}, Case{true, 450}}) {
        auto wall = world.makeWall(0, 0, 2000, 2000);
        auto hero = world.makeHero(500, 500);
        hero->resetSpeed();
        wall->stickOnWall(hero, c.up ? wall->getUpLineEquation() : wall->getDownLineEquation());
        wall->tick(STEP);
        EXPECT_NEAR(hero->getSpeed().x, c.acceleration * STEP, 1e-6) << c.up;
        EXPECT_NEAR(hero->getSpeed().y, c.acceleration * STEP, 1e-6) << c.up;
        EXPECT_EQ(hero->getPosition(), hero->getPreviousPosition());
        // Along the slope the speed grows by about 635 a second, so 380 is reached after some 36
        // steps. The rest of the 120 show it held there, and the wall is long enough for him to
        // stay on it.
        for (int i = 0; i < 120; ++i) {
            wall->tick(STEP);
            EXPECT_LE(hero->getSpeed().length(), 380 + 1e-9);
        }
        EXPECT_NEAR(hero->getSpeed().length(), 380, 1e-9);
    }
}

TEST_F(AWallTest, WallJumpVectors) {
    struct Case {
        double slope;
        bool up;
        fw::Point impulsion;
        bool verticalSpeedZeroed;
    };
    // The four pushes all have length 180. On slope 0.5 they stand square to the wall and the
    // vertical speed of 40 is kept. On slope 2 they are turned toward smaller y, upward on screen,
    // even from the up face, and the vertical speed is cleared.
    const Case cases[] = {
        {2, false, {89.6036, -156.1128}, true},
        {2, true, {-144.5352, -107.2827}, true},
        {0.5, true, {-80.4984, 160.9969}, false},
        {0.5, false, {80.4984, -160.9969}, false},
    };
    for (const auto& c : cases) {
        auto wall = world.makeWall(0, 0, 100, 100 * c.slope);
        auto hero = world.makeHero(50, 50 * c.slope);
        hero->resetSpeed();
        wall->stickOnWall(hero, c.up ? wall->getUpLineEquation() : wall->getDownLineEquation());
        hero->resetSpeed(fw::Point(30, 40));
        hero->jump();
        EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_JUMPING);
        EXPECT_EQ(hero->getStickedObstacle(), nullptr);
        EXPECT_TRUE(wall->getStickedObjectList().empty());
        EXPECT_EQ(hero->getSpeed().y, c.verticalSpeedZeroed ? 0 : 40) << c.slope;
        const fw::Point j = hero->getJumpImpulsion();
        EXPECT_NEAR(j.x, c.impulsion.x, 1e-4) << c.slope << c.up;
        EXPECT_NEAR(j.y, c.impulsion.y, 1e-4) << c.slope << c.up;
    }
    EXPECT_EQ(world.services.counters["jump"], 4);
    EXPECT_EQ(world.sound.count("jump"), 4);
}

TEST_F(AWallTest, SlidingPastTheEndFallsOnQuietlyWithItsSpeed) {
    auto wall = world.makeWall(0, 0, 60, 60);
    auto hero = world.makeHero(50, 50);
    hero->resetSpeed();
    wall->stickOnWall(hero, wall->getDownLineEquation());
    engine.init({hero}, {wall});
    int steps = 0;
    // The wall ends at (60, 60), about 14 units along from him. Running off it uses the jumping
    // state too, but with no sound, no count and the idle picture, and the next step turns it into
    // falling.
    while (hero->getState() == StickablePhysicObject::STATE_STICKED && steps++ < 200) {
        engine.ticks(STEP);
    }
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_JUMPING);
    const fw::Point speed = hero->getSpeed();
    EXPECT_GT(speed.x, 0);
    EXPECT_EQ(hero->getCurrentAnimation(), Player::IDLE_TEXTURE);
    EXPECT_EQ(world.sound.count("jump"), 0);
    EXPECT_EQ(world.services.counters["jump"], 0);
    EXPECT_EQ(wall->getActiveLineEquation(hero.get()), nullptr);
    engine.ticks(STEP);
    EXPECT_EQ(hero->getState(), StickablePhysicObject::STATE_FALLING);
}

TEST_F(AWallTest, StripTilesAndThinWallWarning) {
    struct Case {
        double length;
        int middles;
    };
    for (const Case c : {Case{20, 0}, Case{50, 0}, Case{64, 1}, Case{100, 2}, Case{200, 5}}) {
        EXPECT_EQ(AWall::middleTileCount(c.length), c.middles) << c.length;
    }
    AWall::CURRENT_WORLD_NAME = "orvid";
    world.art.setImageSize("orvidWallL", 32, 22);
    world.art.setImageSize("orvidWallR", 32, 22);
    world.art.setImageSize("orvidWallM0", 32, 22);
    world.art.setImageSize("orvidWallM1", 32, 22);
    world.art.images.clear();
    auto wall = world.makeWall(0, 0, 100, 0.1);
    // At length 100 two middle pieces stand between the two ends. Four pieces of 32 sharing three
    // single points span 125, so the strip is scaled by about 0.8 to fit.
    ASSERT_EQ(world.art.images.size(), 4u);
    EXPECT_EQ(world.art.images.front(), "orvidWallL");
    EXPECT_EQ(world.art.images.back(), "orvidWallR");
    // Four tiles of 32 overlapping by one point, stretched to the wall's length.
    EXPECT_NEAR(wall->getWallContainer()->scaleX() * (4 * 32 - 3), std::hypot(100, 0.1), 1e-9);
    EXPECT_NEAR(wall->getWallContainer()->pivotY(), 11, 1e-12);
    AWall::CURRENT_WORLD_NAME = "home";

    // 5.2 is twice the 2.6 that a body rests inside a face. At that thickness the resting places
    // of the two faces meet on the centre line, so an accepted wall must be thicker.
    for (const auto& [thickness, refused] :
         {std::pair{5.2, true}, std::pair{3.0, true}, std::pair{5.3, false}}) {
        ObstacleEntry entry;
        entry.thickness = thickness;
        EXPECT_EQ(AWall::checkEntry(entry).has_value(), refused) << thickness;
    }
}

}  // namespace
}  // namespace zindo
