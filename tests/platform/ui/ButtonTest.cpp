/*
 * Drives a real button and a toggle button through queued touches and checks what they send and
 * how they look. The fixture puts a 100 by 40 button at (100, 100), makes it the stage root and
 * counts its TRIGGERED events. Its touch() queues one phase and steps a frame, so the button has
 * seen that phase before the next one comes. Skins and label are read back in stage coordinates.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/ui/ToggleButton.h"
#include "support/TestStage.h"

namespace {

using fw::Button;
using fw::TouchPhase;

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        up = fw::Texture::fromColor(100, 40, 0xFFFF0000);
        down = fw::Texture::fromColor(100, 40, 0xFF00FF00);
        button = std::make_shared<Button>(up, "OK");
        button->setPosition(100, 100);
        button->addEventListener(fw::Event::TRIGGERED, [this](fw::Event&) { ++triggered; });
        ts.setRoot(button);
        ts.step();
    }
    void touch(TouchPhase phase, double x, double y) {
        // The touch id is 1 throughout, so Began, Moved and Ended make up one finger's press.
        ts.engine().queueStageTouch(1, phase, x, y);
        ts.step();
    }
    zindo::test::TestStage ts;
    std::shared_ptr<fw::Texture> up;
    std::shared_ptr<fw::Texture> down;
    std::shared_ptr<Button> button;
    int triggered = 0;
};

TEST_F(ButtonTest, TriggersOnAReleaseInsideOnly) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> moves;  // then released at the last point
        int triggered;
    };
    // The button spans x 100..200 and y 100..140. Releasing at x 210 is 10 points outside and
    // sends nothing. A drag to y 260 is 120 points below the edge and drops the press for good,
    // even though the finger comes back; y 180 is 40 points below and keeps it.
    const Case cases[] = {
        {"tap", {{150, 120}}, 1},
        {"moved within the button", {{150, 120}, {195, 135}}, 1},
        {"released just outside", {{150, 120}, {210, 120}}, 0},
        {"dragged far away and back", {{150, 120}, {150, 260}, {150, 120}}, 0},
        {"dragged out but near, back in", {{150, 120}, {150, 180}, {150, 120}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        triggered = 0;
        touch(TouchPhase::Began, c.moves.front().first, c.moves.front().second);
        for (std::size_t i = 1; i < c.moves.size(); ++i) {
            touch(TouchPhase::Moved, c.moves[i].first, c.moves[i].second);
        }
        touch(TouchPhase::Ended, c.moves.back().first, c.moves.back().second);
        EXPECT_EQ(triggered, c.triggered);
        EXPECT_EQ(button->state(), Button::State::Up);
    }
}

TEST_F(ButtonTest, PressLookAndSkins) {
    touch(TouchPhase::Began, 150, 120);
    EXPECT_EQ(button->state(), Button::State::Down);
    // Without a down skin the content shrinks by 0.9 about the centre: the skin spans 5..95 x 2..38.
    fw::Rectangle pressed = ts.globalBounds(*button->currentSkin());
    EXPECT_NEAR(pressed.x, 105, 1e-9);
    EXPECT_NEAR(pressed.y, 102, 1e-9);
    EXPECT_NEAR(pressed.width, 90, 1e-9);
    touch(TouchPhase::Ended, 150, 120);
    EXPECT_EQ(ts.globalBounds(*button->currentSkin()), fw::Rectangle(100, 100, 100, 40));

    button->setDownTexture(down);
    touch(TouchPhase::Began, 150, 120);
    auto* skin = dynamic_cast<fw::Image*>(button->currentSkin());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->texture(), down);
    EXPECT_EQ(ts.globalBounds(*skin), fw::Rectangle(100, 100, 100, 40)) << "a down skin: no shrinking";
    touch(TouchPhase::Ended, 150, 120);

    button->setIsEnabled(false);
    ts.step();
    EXPECT_DOUBLE_EQ(ts.globalAlpha(*button->currentSkin()), 0.5);
    ts.tapAt(150, 120);
    // Two comes from the two presses above, both released inside the button; the tap on the
    // disabled button adds nothing.
    EXPECT_EQ(triggered, 2) << "a disabled button sends nothing";
    EXPECT_EQ(button->state(), Button::State::Disabled);
}

TEST_F(ButtonTest, DisablingOrACancelEndsAPressWithoutTrigger) {
    touch(TouchPhase::Began, 150, 120);
    // The 1 equals the touch id that touch() uses, so the cancel is aimed at the press in
    // progress.
    button->dispatchEventWith(fw::Control::TOUCH_CANCEL, true, 1);
    EXPECT_FALSE(button->isPressed());
    touch(TouchPhase::Ended, 150, 120);

    touch(TouchPhase::Began, 150, 120);
    // Disabling drops the press and enabling again does not bring it back, so the release that
    // follows finds nothing to complete.
    button->setIsEnabled(false);
    button->setIsEnabled(true);
    touch(TouchPhase::Ended, 150, 120);
    EXPECT_EQ(triggered, 0);
}

TEST_F(ButtonTest, LabelSitsInItsBox) {
    button->setLabelBox({10, 5, 60, 30});
    button->setFontSize(20);
    button->setFontColor(0x123456);
    ts.step();
    fw::TextField& label = button->labelField();
    EXPECT_EQ(label.text(), "OK");
    // The box's corner (10, 5) is added to the button's (100, 100).
    EXPECT_EQ(ts.globalPosition(label), fw::Point(110, 105));
    EXPECT_DOUBLE_EQ(label.boxWidth(), 60);
    EXPECT_DOUBLE_EQ(label.boxHeight(), 30);
    EXPECT_EQ(label.color(), 0x123456u);
    EXPECT_FALSE(label.touchable());
    button->setLabel("GO");
    EXPECT_NE(ts.findByText("GO"), nullptr);
}

TEST(ToggleButtonTest, ATapFlipsTheSelectionWithOneChange) {
    zindo::test::TestStage ts;
    auto on = fw::Texture::fromColor(40, 40, 0xFF00FF00);
    auto off = fw::Texture::fromColor(40, 40, 0xFFFF0000);
    auto toggle = std::make_shared<fw::ToggleButton>(on);
    // The texture named off is the look of the selected state here, which is why the selected
    // toggle is expected to show it below.
    toggle->setSelectedUpTexture(off);
    toggle->setIsSelected(true);  // before anyone listens
    std::vector<bool> changes;
    toggle->addEventListener(fw::Event::CHANGE, [&](fw::Event&) { changes.push_back(toggle->isSelected()); });
    ts.setRoot(toggle);
    ts.step();
    EXPECT_EQ(dynamic_cast<fw::Image&>(*toggle->currentSkin()).texture(), off);

    ts.tapAt(20, 20);
    ts.tapAt(20, 20);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    toggle->setIsSelected(true);
    EXPECT_EQ(changes.size(), 2u) << "setting the same value dispatches nothing";
    toggle->setIsToggle(false);
    // With toggling off, a tap leaves the selection as it was, here still true.
    ts.tapAt(20, 20);
    EXPECT_TRUE(toggle->isSelected());
}

}  // namespace
