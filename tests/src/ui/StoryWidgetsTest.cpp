/*
 * Drives the story button, the button with a gamepad hint and the story popup on small stages, and
 * compares their geometry and events with values worked out by hand. The button tests send one
 * touch phase at a time and step the stage after each, so assertions read a settled state. The
 * popup tests need the textures and a popup manager in place before a popup is created; both are
 * shared instances, so they are taken down after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchPhase.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"
#include "support/TestStage.h"
#include "ui/Button.h"
#include "ui/GamepadButton.h"
#include "ui/Popup.h"
#include "utils/Assets.h"

namespace zindo::story {
namespace {

// A story button of 100 x 60 at (100, 100) on a test stage, with a count of its "triggered".
class StoryButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_shared<fw::Sprite>();
        button = std::make_shared<Button>(fw::Texture::fromColor(100, 60, 0xFF00FF00));
        button->setPosition(100, 100);
        button->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "count"),
                                 [this](fw::Event&) { ++triggered; });
        root->addChild(button);
        ts.setRoot(root);
        ts.step();
    }
    // A queued touch is followed at once by a step, so each phase is handled on its own and the
    // caller can assert on its effect straight away. Coordinates are those of the stage, not of
    // the button.
    void touch(fw::TouchPhase phase, double x, double y) {
        ts.engine().queueStageTouch(0, phase, x, y);
        ts.step();
    }

    test::TestStage ts{480, 320};
    std::shared_ptr<fw::Sprite> root;
    std::shared_ptr<Button> button;
    // Runs on through a whole test without a reset, so a test with several presses compares it
    // with its value before the press.
    int triggered = 0;
};

TEST_F(StoryButtonTest, PressShrinksNearlyInPlaceAndReleaseTriggersOnce) {
    // (150, 130) is the middle of the button at rest: 100 + 100 / 2 and 100 + 60 / 2.
    touch(fw::TouchPhase::Began, 150, 130);
    EXPECT_TRUE(button->isDown());
    EXPECT_DOUBLE_EQ(button->scaleX(), 0.9);
    // Moved right and down by 5 % of the shrunken size (90 x 54).
    EXPECT_DOUBLE_EQ(button->x(), 100 + 0.05 * 90);
    // The pressed corner is thus (104.5, 102.7). Shrinking exactly about the centre would move it
    // by 5 and 3 instead of 4.5 and 2.7, hence "nearly" in place.
    EXPECT_DOUBLE_EQ(button->y(), 100 + 0.05 * 54);
    touch(fw::TouchPhase::Ended, 150, 130);
    EXPECT_EQ(triggered, 1);
    EXPECT_DOUBLE_EQ(button->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(button->x(), 100);
    EXPECT_DOUBLE_EQ(button->y(), 100);
}

// How far outside the pressed button's bounds the finger goes before it is lifted, and what follows.
TEST_F(StoryButtonTest, DraggingMoreThanFiftyPointsAwayCancelsThePress) {
    // The pressed button covers x 104.5 .. 194.5 and y 102.7 .. 156.7 on the stage.
    const struct {
        const char* what;
        double x, y;
        bool triggers;
    } cases[] = {
        {"inside", 150, 130, true},
        {"40 right", 194.5 + 40, 130, true},
        {"exactly 50 right", 194.5 + 50, 130, true},
        {"51 right", 194.5 + 51, 130, false},
        {"60 left", 104.5 - 60, 130, false},
        {"60 above", 150, 102.7 - 60, false},
        {"60 below", 150, 156.7 + 60, false},
    };
    // One button serves all the cases, so each must leave it at (100, 100) and full size, or the
    // next would be measured from the wrong edges. The limit itself still counts as a press: x =
    // 244.5 triggers and 245.5 does not.
    for (const auto& c : cases) {
        const int before = triggered;
        touch(fw::TouchPhase::Began, 150, 130);
        touch(fw::TouchPhase::Moved, c.x, c.y);
        if (!c.triggers) {
            // Cancelled at once: back to its place and size, and coming back does not press it again.
            EXPECT_FALSE(button->isDown()) << c.what;
            EXPECT_DOUBLE_EQ(button->scaleX(), 1.0) << c.what;
            touch(fw::TouchPhase::Moved, 150, 130);
            EXPECT_FALSE(button->isDown()) << c.what;
        }
        touch(fw::TouchPhase::Ended, c.x, c.y);
        EXPECT_EQ(triggered - before, c.triggers ? 1 : 0) << c.what;
        EXPECT_DOUBLE_EQ(button->scaleX(), 1.0) << c.what;
        EXPECT_DOUBLE_EQ(button->x(), 100) << c.what;
        EXPECT_DOUBLE_EQ(button->y(), 100) << c.what;
    }
}

// The hint's far corner lies at 90 % of the button's width and height, so its position is 0.9 *
// button size - hint size. For 100 x 60 with a hint of 20 x 20 that is 90 - 20 = 70 and 54 - 20 =
// 34.
TEST(GamepadButtonTest, HintStandsTenPercentInFromTheLowerRightCorner) {
    const struct {
        double bw, bh, hw, hh, x, y;
    } cases[] = {
        {100, 60, 20, 20, 70, 34},
        {60, 60, 24, 24, 30, 30},
        {116, 120, 24, 24, 80.4, 84},
    };
    for (const auto& c : cases) {
        const auto at = GamepadButton::hintPosition(c.bw, c.bh, c.hw, c.hh);
        EXPECT_DOUBLE_EQ(at.x, c.x);
        EXPECT_DOUBLE_EQ(at.y, c.y);
        // The same numbers are checked on a built button, to show that the constructor places the
        // picture where hintPosition() says. The picture is a child of the button, so its position
        // is in the button's own space.
        GamepadButton button(
            fw::Texture::fromColor(static_cast<int>(c.bw), static_cast<int>(c.bh), 0xFF0000FF), "", nullptr,
            GamepadButton::BUTTON_A,
            fw::Texture::fromColor(static_cast<int>(c.hw), static_cast<int>(c.hh), 0xFFFF0000));
        ASSERT_NE(button.gamepadButton(), nullptr);
        EXPECT_DOUBLE_EQ(button.gamepadButton()->x(), c.x);
        EXPECT_DOUBLE_EQ(button.gamepadButton()->y(), c.y);
        EXPECT_EQ(button.gamepadButton()->parent(), &button);
    }
}

TEST(GamepadButtonTest, NoHintAndAReplacedReferenceLeavesThePictureOnTheButton) {
    // A hint texture is passed here too, but NO_BUTTON keeps the picture from being made. The
    // child count then serves as the baseline for the hinted button.
    GamepadButton plain(fw::Texture::fromColor(100, 60, 0xFF0000FF), "", nullptr, GamepadButton::NO_BUTTON,
                        fw::Texture::fromColor(20, 20, 0xFFFF0000));
    EXPECT_EQ(plain.gamepadButton(), nullptr);
    const int childrenOfPlain = plain.numChildren();

    GamepadButton hinted(fw::Texture::fromColor(100, 60, 0xFF0000FF), "", nullptr, GamepadButton::BUTTON_B,
                         fw::Texture::fromColor(20, 20, 0xFFFF0000));
    EXPECT_EQ(hinted.numChildren(), childrenOfPlain + 1);
    // The raw pointer is taken before the reference is cleared. Reading it afterwards relies on
    // the button still owning the picture as a child, which is what the last assertion shows.
    auto* first = hinted.gamepadButton().get();
    hinted.setGamepadButton(nullptr);
    EXPECT_EQ(hinted.gamepadButton(), nullptr);
    EXPECT_EQ(first->parent(), &hinted);
}

class StoryPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto assets = Assets::create(1);
        assets->addTexture("popup", fw::Texture::fromColor(542, 382, 0xFFFFFFFF));
        assets->addTexture("btn_green", fw::Texture::fromColor(320, 60, 0xFF00FF00));
        popUps = std::make_shared<fw::PopUpManager>(stage);
        fw::PopUpManager::setInstance(popUps);
    }
    void TearDown() override {
        // The manager is reached through a static instance, so it is cleared here to keep one
        // test's popups out of the next.
        fw::PopUpManager::setInstance(nullptr);
        Assets::release();
    }
    std::shared_ptr<fw::Stage> stage = std::make_shared<fw::Stage>(569, 320);
    std::shared_ptr<fw::PopUpManager> popUps;
};

TEST_F(StoryPopupTest, LayoutWithAndWithoutAButton) {
    // An empty button label means no action button, and the description then takes the room down
    // to the panel's lower margin.
    auto bare = Popup::create("bonjour", "une ligne", "");
    // The "popup" texture is 542 x 382, so the panel's size is not taken from it.
    EXPECT_DOUBLE_EQ(bare->panel()->imageWidth(), 250);
    EXPECT_DOUBLE_EQ(bare->panel()->imageHeight(), 180);
    EXPECT_EQ(bare->actionButton(), nullptr);
    EXPECT_EQ(bare->titleField()->text(), "BONJOUR");
    EXPECT_DOUBLE_EQ(bare->titleField()->boxWidth(), 200);
    // The title is centred: (250 - 200) / 2 = 25.
    EXPECT_DOUBLE_EQ(bare->titleField()->x(), 25);
    EXPECT_DOUBLE_EQ(bare->titleField()->y(), 10);
    // The description starts 5 below the title and ends 5 above the panel's bottom.
    const auto* d = bare->descriptionField();
    EXPECT_DOUBLE_EQ(d->y(), 45);
    EXPECT_DOUBLE_EQ(d->y() + d->boxHeight(), 180 - 5);

    // Leaving the label out gives "OK"; only an explicit empty label removes the button.
    auto withOk = Popup::create("t", "d");
    ASSERT_NE(withOk->actionButton(), nullptr);
    EXPECT_EQ(withOk->actionButton()->label(), "OK");
    const auto* b = withOk->actionButton();
    EXPECT_DOUBLE_EQ(b->y(), 180 - b->height() - 10);
    EXPECT_DOUBLE_EQ(b->x(), (250 - b->width()) / 2);
    EXPECT_DOUBLE_EQ(withOk->descriptionField()->y() + withOk->descriptionField()->boxHeight(), b->y() - 5);
    // Back to front: panel, button, description, title.
    EXPECT_EQ(withOk->getChildAt(0), withOk->panel());
    EXPECT_EQ(withOk->getChildAt(1), withOk->actionButton());
    EXPECT_EQ(withOk->getChildAt(2), withOk->descriptionField());
    EXPECT_EQ(withOk->getChildAt(3), withOk->titleField());
}

TEST_F(StoryPopupTest, OkClosesThePopupFirstAndCallsBackAfter) {
    // A weak pointer lets the callback look at the popup without keeping it alive, which would
    // defeat the expiry check at the end.
    std::weak_ptr<Popup> seen;
    std::vector<std::string> order;
    auto popup = Popup::create("t", "d", "OK", [&] {
        auto p = seen.lock();
        // "called while open" needs the popup to be both alive and still listed by the manager, so
        // a popup that is removed but not yet destroyed counts as closed.
        order.push_back(p && popUps->isPopUp(p.get()) ? "called while open" : "called after closing");
    });
    seen = popup;
    popUps->addPopUp(popup);
    auto* button = popup->actionButton();
    // The test gives up its own reference, so after the close nothing here holds the popup. The
    // button pointer stays usable until then because the manager still has the popup.
    popup.reset();
    button->dispatchEventWith(fw::Event::TRIGGERED);
    EXPECT_EQ(order, std::vector<std::string>{"called after closing"});
    EXPECT_EQ(popUps->numPopUps(), 0);
    EXPECT_TRUE(seen.expired());
}

}  // namespace
}  // namespace zindo::story
