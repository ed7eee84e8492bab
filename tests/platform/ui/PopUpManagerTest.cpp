/*
 * Checks how pop-ups are laid over a running stage, closed off from what lies below and taken away
 * again. The fixture puts a button under everything and counts its triggers, so a tap at (30, 30)
 * tells whether a veil lies in between. Taps go in through the test stage, and results are read
 * back from the manager, the stage's child order and the counter. The manager is also installed as
 * the shared instance, so a test may use either name and reach the same pop-ups.
 */
#include "platform/ui/PopUpManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Button.h"
#include "support/TestStage.h"

namespace {

using fw::PopUpManager;

class PopUpManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_shared<fw::Sprite>();
        under = root->addChild(std::make_shared<fw::Button>(fw::Texture::fromColor(100, 100, 0xFFFF0000)));
        under->setPosition(20, 20);
        under->addEventListener(fw::Event::TRIGGERED, [this](fw::Event&) { ++underTaps; });
        ts.setRoot(root);
        manager = std::make_shared<PopUpManager>(ts.engine().stagePtr());
        PopUpManager::setInstance(manager);
        ts.step();
    }
    // The shared instance outlives the fixture, so it is cleared here; otherwise the next test
    // would start with a manager made for a stage that is gone.
    void TearDown() override { PopUpManager::setInstance(nullptr); }

    std::shared_ptr<fw::Quad> smallPopUp() { return std::make_shared<fw::Quad>(60, 40, 0x00FF00); }

    zindo::test::TestStage ts;  // 480 x 320
    std::shared_ptr<fw::Sprite> root;
    std::shared_ptr<fw::Button> under;
    std::shared_ptr<PopUpManager> manager;
    int underTaps = 0;
};

TEST_F(PopUpManagerTest, AModalPopUpBlocksTapsToWhatLiesUnderIt) {
    ts.tapAt(30, 30);
    ASSERT_EQ(underTaps, 1);

    auto popUp = smallPopUp();
    // Centring a 60 x 40 pop-up on 480 x 320 gives ((480 - 60) / 2, (320 - 40) / 2) = (210, 140).
    // It does not reach (30, 30), so a tap there can be stopped by the veil alone.
    PopUpManager::instance().addPopUp(popUp, true, true);
    EXPECT_TRUE(manager->isPopUp(popUp.get()));
    EXPECT_EQ(ts.globalPosition(*popUp), fw::Point(210, 140)) << "centred on the stage";
    ts.tapAt(30, 30);
    EXPECT_EQ(underTaps, 1) << "the veil takes the tap";
    EXPECT_EQ(ts.objectAt(30, 30), manager->overlayOf(popUp.get()));

    EXPECT_TRUE(manager->removePopUp(popUp.get()));
    EXPECT_FALSE(manager->removePopUp(popUp.get())) << "a second removal does nothing";
    EXPECT_FALSE(popUp->isDisposed());
    ts.tapAt(30, 30);
    EXPECT_EQ(underTaps, 2);
}

TEST_F(PopUpManagerTest, NonModalPopUpsLeaveTheRestTouchableAndEachModalHasItsOwnVeil) {
    auto loose = smallPopUp();
    manager->addPopUp(loose, false, true);
    EXPECT_EQ(manager->overlayOf(loose.get()), nullptr);
    ts.tapAt(30, 30);
    EXPECT_EQ(underTaps, 1);

    auto first = smallPopUp();
    auto second = smallPopUp();
    manager->addPopUp(first);
    manager->addPopUp(second);
    auto* firstVeil = manager->overlayOf(first.get());
    auto* secondVeil = manager->overlayOf(second.get());
    ASSERT_NE(firstVeil, nullptr);
    ASSERT_NE(secondVeil, nullptr);
    auto& stage = ts.stage();
    // From bottom to top the order is first veil, first, second veil, second. The second veil has
    // to lie above the first pop-up, or the lower pop-up would stay touchable while the upper one
    // is modal.
    EXPECT_LT(stage.getChildIndex(firstVeil), stage.getChildIndex(first.get()));
    EXPECT_LT(stage.getChildIndex(first.get()), stage.getChildIndex(secondVeil));
    EXPECT_LT(stage.getChildIndex(secondVeil), stage.getChildIndex(second.get()));
    EXPECT_TRUE(manager->isTopLevelPopUp(second.get()));

    // Taken off its parent another way: its veil goes with it, the other stays.
    second->removeFromParent();
    EXPECT_FALSE(manager->isPopUp(second.get()));
    EXPECT_EQ(stage.getChildIndex(secondVeil), -1);
    EXPECT_EQ(ts.objectAt(30, 30), firstVeil);

    // The non-modal pop-up and the first modal one are still up here. The flag asks for disposal,
    // whereas the plain removePopUp in the test above leaves its pop-up undisposed for reuse.
    manager->removeAllPopUps(true);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(manager->numPopUps(), 0);
    ts.tapAt(30, 30);
    EXPECT_EQ(underTaps, 2);
}

TEST_F(PopUpManagerTest, TheVeilsLookComesFromTheOverlayFactory) {
    manager->setOverlayFactory([] {
        auto veil = std::make_shared<fw::Quad>(480, 320, 0x000000);
        veil->setAlpha(0.5);
        return veil;
    });
    auto popUp = smallPopUp();
    manager->addPopUp(popUp);
    auto* veil = dynamic_cast<fw::Quad*>(manager->overlayOf(popUp.get()));
    ASSERT_NE(veil, nullptr);
    EXPECT_DOUBLE_EQ(veil->alpha(), 0.5);
    EXPECT_EQ(veil->color(), 0x000000u);

    auto custom = smallPopUp();
    manager->addPopUp(custom, true, true, [] { return std::make_shared<fw::Quad>(480, 320, 0x123456); });
    EXPECT_EQ(dynamic_cast<fw::Quad&>(*manager->overlayOf(custom.get())).color(), 0x123456u);

    // Adding a pop-up again moves it to the top with one veil, not two.
    int children = ts.stage().numChildren();
    manager->addPopUp(popUp);
    EXPECT_EQ(ts.stage().numChildren(), children);
    EXPECT_TRUE(manager->isTopLevelPopUp(popUp.get()));

    // A null factory brings back the built-in veil, which covers the whole stage at alpha 0: it
    // cannot be seen, yet it still takes touches.
    manager->setOverlayFactory(nullptr);
    auto plain = smallPopUp();
    manager->addPopUp(plain);
    auto* defaultVeil = manager->overlayOf(plain.get());
    EXPECT_EQ(ts.globalBounds(*defaultVeil), fw::Rectangle(0, 0, 480, 320));
    EXPECT_DOUBLE_EQ(defaultVeil->alpha(), 0.0);
}

TEST_F(PopUpManagerTest, AButtonOnAPopUpCanCloseItDuringItsOwnTrigger) {
    auto panel = std::make_shared<fw::Sprite>();
    auto close = panel->addChild(std::make_shared<fw::Button>(fw::Texture::fromColor(40, 40, 0xFF0000FF)));
    bool calledBack = false;
    // The panel is captured as a raw pointer because the panel owns the button and the button owns
    // this listener; a shared pointer here would close a cycle and the panel would never be freed.
    // The flag is set after the removal to show that the handler runs on to its end.
    close->addEventListener(fw::Event::TRIGGERED, [&calledBack, raw = panel.get()](fw::Event&) {
        PopUpManager::instance().removePopUp(raw, true);
        calledBack = true;
    });
    manager->addPopUp(panel);
    std::weak_ptr<fw::Sprite> weak = panel;
    // With the test's own reference gone, the panel lives on only through the display tree and the
    // manager, so the weak pointer shows whether the removal released it.
    panel.reset();
    ASSERT_TRUE(ts.tap(*close));
    EXPECT_TRUE(calledBack);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(manager->numPopUps(), 0);
    ts.tapAt(30, 30);
    EXPECT_EQ(underTaps, 1);
}

}  // namespace
