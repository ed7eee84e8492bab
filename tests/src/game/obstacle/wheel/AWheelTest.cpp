/*
 * Checks what wheels have in common, mostly through makeWheel, which builds one from a type
 * string, a place, a radius, a frequency in turns per second and extra fields. A wheel takes a
 * hero with stick, carries him round in tick and on a jump throws him away from its centre;
 * destroy must undo all of that. Angles run clockwise from +x because y grows downwards, so π/2 is
 * straight below. The last tests cover the half wheel that kills and the face of the basic wheel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/core/physics/PhysicEngine.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/obstacle/wheel/BasicWheel.h"
#include "game/obstacle/wheel/HaflWheel.h"
#include "orvid/game/obstacle/wheel/CheckPointWheel.h"
#include "orvid/game/obstacle/wheel/PCPWheel.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

constexpr double PI = std::numbers::pi;

class AWheelTest : public ::testing::Test {
protected:
    test::CoreTestWorld world;
};

TEST_F(AWheelTest, TypeStringsChooseTheKinds) {
    const char* types[] = {AWheel::TYPE_BASIC,
                           AWheel::TYPE_SPIKE,
                           AWheel::TYPE_HALF,
                           AWheel::TYPE_POWER,
                           AWheel::TYPE_EJECT,
                           AWheel::TYPE_BUMPER,
                           AWheel::TYPE_BOMB,
                           AWheel::TYPE_STOP,
                           AWheel::TYPE_WARP,
                           AWheel::TYPE_END,
                           orvid::CheckPointWheel::TYPE,
                           orvid::PCPWheel::TYPE};
    const char* strings[] = {"basicWheel", "spikeWheel",  "halfWheel",       "powerWheel",
                             "ejectWheel", "bumperWheel", "bombWheel",       "stopWheel",
                             "warpWheel",  "endWheel",    "checkPointWheel", "payableCheckPointWheel"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(types[i], strings[i]);
        auto wheel = world.makeWheel(strings[i], 0, 0, 40, 0.5, {{"index", 1}, {"name", "1_1"}});
        EXPECT_EQ(wheel->getType(), strings[i]);
        EXPECT_EQ(wheel->getCategory(), AObstacle::CATEGORY_WHEEL);
    }
    // FAIL returns from the test and throws nothing itself, so the catch below cannot hide a
    // missing exception.
    try {
        AWheel::getWheelClassDefitionByType("squareWheel");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "this type is not a valid Wheel type : squareWheel");
    }
}

// Whatever a wheel has put on the game clock (clips, springs, pulses, fuses, openings) leaves it with the
// wheel's destroy, and the hero no longer refers to it.
TEST_F(AWheelTest, DestroyTakesEverythingOffTheClock) {
    for (const char* type :
         {AWheel::TYPE_BASIC, AWheel::TYPE_SPIKE, AWheel::TYPE_HALF, AWheel::TYPE_POWER, AWheel::TYPE_EJECT,
          AWheel::TYPE_BUMPER, AWheel::TYPE_BOMB, AWheel::TYPE_STOP, AWheel::TYPE_WARP, AWheel::TYPE_END,
          orvid::CheckPointWheel::TYPE, orvid::PCPWheel::TYPE}) {
        auto hero = world.makeHero(0, 44);
        // Counted with the hero already made, so that what he has on the clock is not taken for
        // the wheel's.
        const auto baseline = world.juggler->numObjects();
        auto wheel = world.makeWheel(
            type, 0, 0, 40, 0.5,
            {{"index", 1}, {"name", "1_1"}, {"angle", 120}, {"linkedObstacleData", {{"x", 0}, {"y", 0}}}});
        wheel->stick(hero);
        for (int i = 0; i < 10; ++i) {
            wheel->tick(1.0 / 60);
            world.juggler->advanceTime(1.0 / 60);
        }
        // Some kinds have thrown him by now and some still hold him after a tap, so destroy is
        // tried both with and without a hero on the wheel.
        if (hero->getStickedObstacle() == wheel) {
            hero->jump();
        }
        wheel->destroy();
        EXPECT_EQ(world.juggler->numObjects(), baseline) << type;
        EXPECT_EQ(hero->getStickedObstacle(), nullptr) << type;
        EXPECT_EQ(hero->getLastCollidedObject(), nullptr) << type;
        hero->destroy();
        // The world is shared by all the rounds, so a checkpoint time noted in one must not be
        // there for the next.
        world.services.checkPointTimes.fill(-1);
    }
}

// The phase of a wheel made during a run: it shows the angle it would have reached since the start.
TEST_F(AWheelTest, PhaseFromTheGameTime) {
    struct Case {
        const char* type;
        double frequency;
        double gameTime;
        nlohmann::json extra;
        double rotation;
    };
    // The angle shown is the starting angle plus frequency times game time in turns: 90 degrees
    // and a quarter turn give half a turn.
    const Case cases[] = {
        {AWheel::TYPE_BASIC, 0.25, 0, {}, 0},
        {AWheel::TYPE_BASIC, 0.25, 1, {}, PI / 2},
        {AWheel::TYPE_BASIC, -0.25, 1, {}, -PI / 2},
        {AWheel::TYPE_HALF, 0.25, 0, {{"angle", 90}}, PI / 2},
        {AWheel::TYPE_HALF, 0.25, 1, {{"angle", 90}}, -PI},
        {AWheel::TYPE_BASIC, 0, 3, {}, 0},
    };
    for (const auto& c : cases) {
        auto wheel = world.makeWheel(c.type, 0, 0, 40, c.frequency, c.extra, c.gameTime);
        // Half a turn can be shown as π or as -π, the same direction, so this check leaves the
        // sign out and the next one tests it for the other cases.
        EXPECT_NEAR(std::abs(wheel->getBaseImage()->rotation()), std::abs(c.rotation), 1e-12) << c.type;
        if (c.rotation != -PI) {
            EXPECT_NEAR(wheel->getBaseImage()->rotation(), c.rotation, 1e-12) << c.type << c.gameTime;
        }
    }
    auto still = world.makeWheel(AWheel::TYPE_BASIC, 0, 0, 40, 0);
    EXPECT_EQ(still->getClockWise(), 0);
    EXPECT_EQ(world.makeWheel(AWheel::TYPE_BASIC, 0, 0, 40, 0.1)->getClockWise(), 1);
    EXPECT_EQ(world.makeWheel(AWheel::TYPE_BASIC, 0, 0, 40, -0.1)->getClockWise(), -1);
}

TEST_F(AWheelTest, CarriesAtRadiusPlusFourAndThrowsRadiallyWith200) {
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 100, 100, 40, 0.25);
    auto hero = world.makeHero(100, 140);  // straight below the centre
    hero->resetSpeed(fw::Point(50, 50));
    wheel->stick(hero);
    EXPECT_EQ(hero->getSpeed(), fw::Point(0, 0));
    EXPECT_NEAR(wheel->getObjectAngle(hero.get()), PI / 2, 1e-12);
    const auto* stick = world.sound.last("stick");
    ASSERT_NE(stick, nullptr);
    EXPECT_GE(stick->volume, 0.1);
    EXPECT_LT(stick->volume, 0.4);
    // A quarter turn takes his angle from π/2 to π. He was 40 from the centre when he landed but
    // is carried at 40 + 4, so he ends at x = 100 - 44 = 56, and the throw that follows points
    // along -x.
    wheel->tick(1);  // a quarter turn, clockwise: from straight down to straight left
    EXPECT_NEAR(hero->getPosition().x, 100 - 44, 1e-9);
    EXPECT_NEAR(hero->getPosition().y, 100, 1e-9);
    EXPECT_NEAR(hero->rotation(), -PI / 2 + 0, 1e-9);  // a + pi/2 = 3pi/2, shown in [-pi, pi]
    hero->jump();
    const fw::Point j = hero->getJumpImpulsion();
    EXPECT_NEAR(j.x, -200, 1e-9);
    EXPECT_NEAR(j.y, 0, 1e-9);
    EXPECT_EQ(hero->rotation(), 0);
}

TEST_F(AWheelTest, AngleWrapsOnlyAboveTwoPi) {
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 0, 40, 1);
    auto hero = world.makeHero(44, 0);
    wheel->stick(hero);
    // The wrap needs an angle above 2π, so exactly 2π is left alone. A further quarter turn makes
    // 2.5π, which drops to π/2.
    wheel->tick(1);  // exactly one turn: 2π stays
    EXPECT_DOUBLE_EQ(wheel->getObjectAngle(hero.get()), 2 * PI);
    wheel->tick(0.25);
    EXPECT_NEAR(wheel->getObjectAngle(hero.get()), PI / 2, 1e-12);
}

TEST_F(AWheelTest, StickTwiceAndEjectStrangerAreErrors) {
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 0, 0, 40, 1);
    auto hero = world.makeHero(44, 0);
    auto other = world.makeHero(-44, 0);
    wheel->stick(hero);
    try {
        wheel->stick(hero);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Object already sticked on the obstacle");
    }
    // The other hero stands at carrying distance but was never given to stick, and that is what
    // decides.
    try {
        wheel->eject(other);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This object doesnt belong to this wheel");
    }
}

TEST_F(AWheelTest, BodyAtTheExactCentreGetsNoNaN) {
    auto wheel = world.makeWheel(AWheel::TYPE_BASIC, 10, 10, 40, 0);
    auto hero = world.makeHero(10, 10);
    wheel->stick(hero);
    // Hero and wheel share one centre, so there is no direction, and dividing by the distance
    // would give NaN. Angle 0 is used instead, the throw keeps its full 200, and the next tick
    // sets him at 10 + 44 = 54.
    EXPECT_EQ(wheel->getObjectAngle(hero.get()), 0);
    const fw::Point j = wheel->getJumpImpulsion(*hero);
    EXPECT_FALSE(std::isnan(j.x) || std::isnan(j.y));
    EXPECT_NEAR(j.length(), 200, 1e-9);
    wheel->tick(1.0 / 60);
    EXPECT_NEAR(hero->getPosition().x, 54, 1e-9);
}

// Half wheel: unturned, the spiked half runs from 0 through straight down to π, both ends included.
TEST_F(AWheelTest, HalfWheelKillBounds) {
    struct Case {
        double angleDegrees;  // the wheel's starting "angle"
        double contact;       // where the hero touches, radians from +x clockwise
        bool kills;
    };
    // A starting angle of 90 turns the spiked half to run from π/2 to 3π/2, so a touch at 3π/4
    // kills and one at π/4 does not. The rows 0.01 outside each end of the unturned half show that
    // the bounds have no slack.
    const Case cases[] = {
        {0, 0, true},          {0, PI / 2, true}, {0, PI, true},  {0, -PI / 2, false}, {0, -0.01, false},
        {0, PI + 0.01, false}, {90, PI, true},    {90, 0, false}, {90, PI / 4, false}, {90, 3 * PI / 4, true},
    };
    for (const auto& c : cases) {
        auto half = world.make<HaflWheel>(AWheel::TYPE_HALF, 0, 0, 40, 0, {{"angle", c.angleDegrees}});
        // Exact angles at the ends: place the hero where the direction is exactly representable.
        fw::Point at(std::cos(c.contact) * 44, std::sin(c.contact) * 44);
        if (c.contact == 0) {
            at = fw::Point(44, 0);
        } else if (c.contact == PI) {
            // The sine of the double nearest to π is about 1.2e-16 and not 0, which would put him
            // slightly off the exact end of the half.
            at = fw::Point(-44, 0);
        }
        auto hero = world.makeHero(at.x, at.y);
        half->stick(hero);
        EXPECT_EQ(hero->getState() == StickablePhysicObject::STATE_INACTIVE, c.kills)
            << c.angleDegrees << " " << c.contact;
        // A killed hero must also leave the wheel's list, or the wheel would still count him among
        // those it carries.
        EXPECT_EQ(half->getStickedObjectList().size(), c.kills ? 0u : 1u);
    }
}

TEST_F(AWheelTest, BasicWheelPicturesMouthAndEye) {
    world.art.setImageSize("basicWheelBG", 100, 100);
    world.art.setImageSize("face01", 60, 40);
    const struct {
        const char* name;
        const char* mouth;
    } mouths[] = {{"wheel_0", "wheelMouth_01"}, {"wheel_6", "wheelMouth_03"}, {"wheel_11", "wheelMouth_04"}};
    // Nothing but the name differs between the rounds, so the mouth comes from it. A radius of 25
    // makes a wheel 50 wide from a picture of 100, hence the scale of 0.5. The mouth sits a
    // quarter of the scaled face height below the centre, at 5.
    for (const auto& m : mouths) {
        world.art.clips.clear();
        auto wheel = std::dynamic_pointer_cast<BasicWheel>(
            world.makeWheel(AWheel::TYPE_BASIC, 0, 0, 25, 0.5, {}, 0, m.name));
        ASSERT_EQ(world.art.clips.size(), 1u);
        EXPECT_EQ(world.art.clips[0], m.mouth);
        EXPECT_NEAR(wheel->getBaseScale(), 0.5, 1e-12);
        EXPECT_NEAR(wheel->getEyeSize(), 17.5, 1e-12);
        EXPECT_NEAR(wheel->getMouth()->y(), 40 * 0.5 / 4, 1e-12);
    }
    auto wheel = std::dynamic_pointer_cast<BasicWheel>(world.makeWheel(AWheel::TYPE_BASIC, 0, 0, 25, 0.5));
    auto hero = world.makeHero(0, 0);
    // The form of setPosition with two numbers sets the place on screen, which the eye follows. It
    // is separate from the form that takes a Point and moves the body in the level.
    wheel->setPosition(100.0, 100.0);
    hero->setPosition(100.0, 200.0);  // the hero's place on screen, straight below
    wheel->setTarget(hero);
    wheel->tick(1.0 / 60);
    EXPECT_NEAR(wheel->getPupil()->x(), 0, 1e-9);
    EXPECT_NEAR(wheel->getPupil()->y(), 7 * 0.25, 1e-9);  // 7 x s squared
}

}  // namespace
}  // namespace zindo
