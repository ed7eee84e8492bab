/*
 * Checks the test harness itself against a tiny scene: lookups, taps, inherited position and
 * alpha, and the stepping of clocks. The fixture builds a root with an image and a labelled quad,
 * counts touches that end on the quad, and hands the root to the harness last. The tests then act
 * through the harness and read either its answer or that counter.
 */
#include "support/TestStage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"

namespace {

using zindo::test::TestStage;

// A stand-in for a text field: a quad that describes itself by its label.
class Label : public fw::Quad {
public:
    explicit Label(std::string text) : fw::Quad(80, 20), text_(std::move(text)) {}
    std::string describe() const override { return text_; }

private:
    std::string text_;
};

class TestStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_shared<fw::Sprite>();
        root->setPosition(10, 10);
        auto tex = fw::Texture::fromColor(16, 16, 0xFFFF0000);
        tex->setName("coin");
        coin = root->addChild(std::make_shared<fw::Image>(tex));
        coin->setPosition(100, 50);
        play = root->addChild(std::make_shared<Label>("Play"));
        play->setName("playButton");
        play->setPosition(200, 100);
        // Counting in the Ended phase makes one whole tap add one.
        play->addEventListener(fw::TouchEvent::TOUCH, [this](fw::Event& e) {
            if (fw::TouchEvent::from(e)->getTouch(play.get(), fw::TouchPhase::Ended)) {
                ++taps;
            }
        });
        ts.setRoot(root);
    }

    TestStage ts;
    std::shared_ptr<fw::Sprite> root;
    std::shared_ptr<fw::Image> coin;
    std::shared_ptr<Label> play;
    int taps = 0;
};

TEST_F(TestStageTest, FindsByNameTextureAndText) {
    EXPECT_EQ(ts.findByName("playButton"), play.get());
    EXPECT_EQ(ts.findByTexture("coin"), coin.get());
    EXPECT_EQ(ts.findByText("Play"), play.get());
    EXPECT_EQ(ts.findByText("la", true), play.get());
    EXPECT_EQ(ts.findByText("Quit"), nullptr);
    // The image's (100, 50) plus the root's offset of (10, 10) gives (110, 60).
    fw::Point p = TestStage::globalPosition(*coin);
    EXPECT_DOUBLE_EQ(p.x, 110);
    EXPECT_DOUBLE_EQ(p.y, 60);
}

TEST_F(TestStageTest, TapsGoThroughTheRealHitTest) {
    EXPECT_TRUE(ts.tapByText("Play"));
    EXPECT_EQ(taps, 1);
    // Covered by another object: not tapped.
    auto cover = root->addChild(std::make_shared<fw::Quad>(300, 300));
    // The cover starts at the root's origin and was added last, so it spans stage 10..310 and lies
    // over the label at (210, 110). The name still matches, but the touch would land on the cover,
    // hence false.
    EXPECT_FALSE(ts.tapByName("playButton"));
    EXPECT_EQ(taps, 1);
    cover->setTouchable(false);
    EXPECT_TRUE(ts.tapByName("playButton"));
    EXPECT_EQ(taps, 2);
    // Hidden or faded out: not tapped.
    root->setAlpha(0.0);
    EXPECT_FALSE(TestStage::isShown(*play));
    EXPECT_FALSE(ts.tapByName("playButton"));
    root->setAlpha(0.5);
    play->setAlpha(0.5);
    EXPECT_DOUBLE_EQ(TestStage::globalAlpha(*play), 0.25);
    root->setVisible(false);
    EXPECT_FALSE(ts.tapByName("playButton"));
    EXPECT_EQ(taps, 2);
}

TEST_F(TestStageTest, StepsClocksByTheFixedStep) {
    auto game = std::make_shared<fw::Juggler>();
    ts.addClock(game);
    // Linear from x 100 to 160 in one second, so half a second gives 130.
    ts.juggler().tween(coin, 1.0, {{"x", 160}});
    ts.advance(0.5);
    EXPECT_NEAR(coin->x(), 130, 1e-9);
    EXPECT_NEAR(game->elapsedTime(), 0.5, 1e-9);
    EXPECT_NEAR(ts.clock().milliseconds(), 500, 1e-6);
    EXPECT_TRUE(ts.stepUntil([&] { return coin->x() >= 160; }, 40));
    // A condition that stays false ends at the step limit with false instead of looping on.
    EXPECT_FALSE(ts.stepUntil([] { return false; }, 3));
}

}  // namespace
