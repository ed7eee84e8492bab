/*
 * Checks where Debug::log sends its lines: to a replaceable sink while there is no overlay on a
 * stage, and to the overlay's text field once Debug::init has put it there. Debug keeps sink and
 * overlay in static state, so the fixture swaps in a recording sink and puts the old one back.
 */
#include "debug/Debug.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace zindo {
namespace {

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = Debug::setSink([this](const std::string& line) { traced_.push_back(line); });
    }
    // The recording sink captures this fixture, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override {
        Debug::release();
        Debug::setSink(previous_);
    }

    std::vector<std::string> traced_;
    Debug::Sink previous_;
};

TEST_F(DebugTest, LinesAreTracedUntilTheOverlayIsSetUp) {
    Debug::log("before");
    EXPECT_EQ(traced_, std::vector<std::string>{"before"});
    EXPECT_EQ(Debug::overlay(), nullptr);
}

TEST_F(DebugTest, OverlayCoversTheStageShowsEveryLineAndStaysOnTop) {
    fw::Stage stage(480, 320);
    Debug::init(stage);
    auto field = Debug::overlay();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->parent(), &stage);
    EXPECT_EQ(field->boxWidth(), 480);
    EXPECT_EQ(field->boxHeight(), 320);
    EXPECT_FALSE(field->touchable());
    EXPECT_DOUBLE_EQ(field->alpha(), 0.9);
    EXPECT_EQ(field->color(), 0xFF0000u);
    EXPECT_EQ(field->text(), Debug::OVERLAY_FIRST_LINE);

    // This quad is added above the overlay; the following log calls must bring the overlay back to
    // the last child position, which is drawn on top.
    stage.addChild(std::make_shared<fw::Quad>(10, 10));
    Debug::log("one");
    Debug::log("two");
    EXPECT_EQ(field->text(), Debug::OVERLAY_FIRST_LINE + "\none\ntwo");
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1), field.get());
    EXPECT_TRUE(traced_.empty());
}

TEST_F(DebugTest, LinesAreTracedAgainOnceTheOverlayLeftItsStage) {
    {
        fw::Stage stage(480, 320);
        Debug::init(stage);
        Debug::overlay()->removeFromParent();
        Debug::log("after removal");
    }
    {
        // Here the stage is destroyed with the overlay still on it.
        fw::Stage stage(480, 320);
        Debug::init(stage);
    }
    Debug::log("after the stage");
    EXPECT_EQ(traced_, (std::vector<std::string>{"after removal", "after the stage"}));
}

}  // namespace
}  // namespace zindo
