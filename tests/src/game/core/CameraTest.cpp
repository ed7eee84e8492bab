#include <gtest/gtest.h>

#include "game/core/Camera.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

// A view of 480 x 320 over a level whose bottom is at 1000 (the floor line at 1030).
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_shared<fw::Rectangle>(0, 0, 480, 320);
        camera = std::make_shared<Camera>(view, fw::Rectangle(0, 0, 5000, 1000));
        hero = world.makeHero(0, 0);
        camera->init(hero);
        fw::listen(*camera, Camera::COMPLETE, [this] { ++completes; });
    }
    void TearDown() override { camera->destroy(); }
    // One frame: the view moves by the camera's step.
    fw::Point frame() {
        const fw::Point step = camera->update();
        view->x += step.x;
        view->y += step.y;
        return step;
    }
    test::CoreTestWorld world;
    std::shared_ptr<fw::Rectangle> view;
    std::shared_ptr<Camera> camera;
    std::shared_ptr<Player> hero;
    int completes = 0;
};

TEST_F(CameraTest, FollowTable) {
    struct Case {
        fw::Point screen;
        fw::Point speed;
        double viewY;
        fw::Point step;
    };
    const Case cases[] = {
        {{340, 160}, {0, 0}, 0, {20, 0}},        // a fifth of the distance to the centre
        {{240, 160}, {60, -120}, 0, {1, -2}},    // plus the speed over 60
        {{240, 260}, {0, 0}, 680, {0, 20}},      // down, bottom 1000 + 20 < 1030
        {{240, 260}, {0, 0}, 700, {0, 0}},       // down, 1020 + 20 would reach the floor line
        {{240, 60}, {0, 0}, 900, {0, -20}},      // below the floor a view still climbs
        {{240.04, 160}, {0, 0}, 0, {0.008, 0}},  // the hero as the aim: small steps stay
    };
    for (const auto& c : cases) {
        hero->setPosition(c.screen.x, c.screen.y);
        hero->getSpeed() = c.speed;
        view->y = c.viewY;
        const fw::Point step = camera->update();
        EXPECT_NEAR(step.x, c.step.x, 1e-9) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(step.y, c.step.y, 1e-9) << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(CameraTest, OffsetShiftsTheAim) {
    *Camera::camOffset = fw::Point(40, 0);
    hero->setPosition(200, 160);
    hero->getSpeed() = fw::Point();
    EXPECT_NEAR(camera->update().x, 0, 1e-9);
    camera->clean();
    EXPECT_EQ(*Camera::camOffset, fw::Point(0, 0));
}

TEST_F(CameraTest, GoToTable) {
    struct Case {
        fw::Point goal;
        int frames;
        double firstLength;
        int completes;
    };
    // View centre at (240, 160).
    const Case cases[] = {
        {{241, 160.5}, 1, std::hypot(1, 0.5), 1},  // under 2 away: the whole rest at once
        {{240 + 400, 160}, 1, 15, 0},              // far: capped at 15
        {{240 + 100, 160}, 1, 10, 0},              // a tenth of the distance
    };
    for (const auto& c : cases) {
        *view = fw::Rectangle(0, 0, 480, 320);
        completes = 0;
        camera->gotoPosition(std::make_shared<fw::Point>(c.goal));
        const fw::Point step = frame();
        EXPECT_NEAR(step.length(), c.firstLength, 1e-9) << c.goal.x;
        EXPECT_EQ(completes, c.completes) << c.goal.x;
    }
    // Followed to the end, the far goal completes once, the view centred on it.
    *view = fw::Rectangle(0, 0, 480, 320);
    completes = 0;
    camera->gotoPosition(std::make_shared<fw::Point>(640, 160));
    for (int i = 0; i < 200 && camera->isGoingTo(); ++i) {
        frame();
    }
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(view->x + 240, 640, 1e-9);
}

TEST_F(CameraTest, GoToStopsAtTheFloorAndCompletes) {
    *view = fw::Rectangle(0, 600, 480, 320);
    camera->gotoPosition(std::make_shared<fw::Point>(300, 1000));
    for (int i = 0; i < 300 && camera->isGoingTo(); ++i) {
        frame();
    }
    EXPECT_EQ(completes, 1);
    EXPECT_LT(view->bottom(), 1030);
    EXPECT_GT(view->bottom(), 1030 - 15);
}

TEST_F(CameraTest, StoppedCameraHoldsItsGoalUntilResumed) {
    camera->gotoPosition(std::make_shared<fw::Point>(241, 160));
    camera->stop();
    EXPECT_EQ(frame(), fw::Point(0, 0));
    EXPECT_EQ(completes, 0);
    camera->resume();
    frame();
    EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace zindo
