// The pause menu: its strip on the stage, the slides, and which buttons act when.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvid/Main.h"
#include "orvid/game/ui/PauseMenu.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/ui/ShopButton.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/Sound.h"
#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "sound/SoundEngine.h"
#include "support/GoldenImage.h"
#include "support/run/FakeRunSocial.h"
#include "support/shop/ShopScene.h"
#include "ui/SoundButton.h"

namespace zindo::orvid {
namespace {

using Lines = std::vector<std::string>;

// Drives the pause menu through its slides and taps its buttons, with a recording audio device to
// count the clicks and a fake social service to record the ranking calls. A test calls make()
// first, then show(), and lets enough time pass for the slide before it taps. The menu's events
// are gathered in one list by their type, so a test can check both what was sent and in which
// order. The menu becomes active or inactive at the moment of the call, while the panel is still
// moving, and much of the testing is about that difference.
class PauseMenuTest : public ::testing::Test {
protected:
    // The menu is not built here but in make(), since one test has to mute the engine before the
    // menu exists.
    void SetUp() override {
        auto& sound = SoundEngine::instance();
        sound.setAudioDevice(&device);
        sound.registerSound("click", fw::Sound::fromFile(std::string(ZINDO_APP_DIR) + "/audio/click1.mp3"));
    }
    void TearDown() override {
        // One test releases the menu itself, so the pointer may already be null.
        if (menu) {
            menu->destroy();
            menu->removeFromParent(true);
        }
        // The engine outlives the fixture, so a mute left by one test would carry over into the
        // next, and the device pointer would point at a dead member.
        SoundEngine::instance().unmuteEngine();
        SoundEngine::instance().setAudioDevice(nullptr);
    }
    void make() {
        menu = std::make_shared<PauseMenu>(s.ts.engine().jugglerPtr(), &social);
        for (const char* type :
             {PauseMenu::RESUME_LEVEL, PauseMenu::RESTART_LEVEL, PauseMenu::EXIT_LEVEL, PauseMenu::HIDDEN}) {
            // The type is captured by value because the loop variable is gone by the time an event
            // arrives.
            menu->addEventListener(type, [this, type](fw::Event&) { heard.push_back(type); });
        }
        s.main->addChild(menu);
        s.frames(1);
    }
    std::size_t clicks() const { return device.plays().size(); }

    test::ShopScene s;
    fw::RecordingAudioDevice device;
    // Declared before the menu that is given its address, so the fixture gives up its share of the
    // menu before the fake goes away.
    test::FakeRunSocial social;
    std::shared_ptr<PauseMenu> menu;
    Lines heard;
};

TEST_F(PauseMenuTest, OnlyTheRightStripOfThePanelComesOntoTheStage) {
    make();
    ASSERT_TRUE(menu->isBuilt());
    EXPECT_FALSE(menu->panel()->visible());
    EXPECT_LE(menu->panel()->x() + menu->panel()->width(), 1e-9) << "built out of view";
    EXPECT_FALSE(menu->isActive());

    menu->show();
    EXPECT_TRUE(menu->isActive()) << "active at once";
    // A little more than the slide takes, so the panel has come to rest at exactly 0.
    s.ts.advance(0.55);
    EXPECT_DOUBLE_EQ(menu->panel()->x(), 0.0);
    const auto* bg = s.ts.findByTexture("bg_popup");
    ASSERT_TRUE(bg);
    const auto bounds = test::TestStage::globalBounds(*bg);
    // Only 80 points of the panel reach onto the stage; the rest of the background stays beyond
    // the left edge.
    EXPECT_DOUBLE_EQ(bounds.right(), 80.0);
    EXPECT_NEAR(bounds.y + bounds.height / 2, 160.0, 0.5);

    const auto resume = test::TestStage::globalBounds(*menu->resumeButton());
    const auto exit = test::TestStage::globalBounds(*menu->exitButton());
    EXPECT_DOUBLE_EQ(resume.y, 5.0);
    EXPECT_DOUBLE_EQ(exit.bottom(), 315.0);
    // The column between them: replay, shop, ranking, sound, neighbours overlapping by 7 points.
    const fw::DisplayObject* column[] = {menu->replayButton(), menu->shopButton(), menu->rankingButton(),
                                         menu->soundButton()};
    // Each button starts 7 points before the end of the one above it, so the distance between two
    // tops is the height less 7.
    const double step = menu->replayButton()->height() - 7;
    for (int i = 1; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(column[i]->y() - column[i - 1]->y(), step) << i;
    }
    // Centring is checked by comparing the space above the column with the space below it, with
    // half a point allowed for rounding.
    const double top = column[0]->y() - resume.bottom();
    const double bottom = exit.y - (column[3]->y() + column[3]->height());
    EXPECT_NEAR(top, bottom, 0.5) << "the column is centred between resume and exit";
    for (const auto* b : column) {
        EXPECT_LE(test::TestStage::globalBounds(*b).right(), 80.5);
    }

    menu->hidePauseMenu();
    EXPECT_FALSE(menu->isActive());
    s.ts.advance(0.45);
    EXPECT_TRUE(heard.empty()) << "hidden only when the slide has ended";
    // The slide out ends between 0.45 s and 0.55 s, and "hidden" must come once, at its end.
    s.ts.advance(0.1);
    EXPECT_EQ(heard, (Lines{"hidden"}));
    EXPECT_LE(menu->panel()->x() + menu->panel()->width(), 1e-9);
}

TEST_F(PauseMenuTest, ButtonsActOnlyWhileTheMenuIsActive) {
    make();
    struct Case {
        const char* name;
        // The button is looked up when it is needed, not when the table is made.
        std::function<fw::Button*()> button;
        const char* event;
    };
    const Case cases[] = {
        {"resume", [this] { return menu->resumeButton(); }, PauseMenu::RESUME_LEVEL},
        {"replay", [this] { return menu->replayButton(); }, PauseMenu::RESTART_LEVEL},
        {"exit", [this] { return menu->exitButton(); }, PauseMenu::EXIT_LEVEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        menu->show();
        s.ts.advance(0.6);
        const auto before = clicks();
        ASSERT_TRUE(s.ts.tap(*c.button()));
        EXPECT_EQ(heard, (Lines{c.event}));
        menu->hidePauseMenu();
        // Two frames are enough to start the slide but leave the button where a tap can still
        // reach it.
        s.frames(2);
        // Still partly on the stage while sliding out: pressed, it clicks and does nothing.
        ASSERT_TRUE(s.ts.tap(*c.button()));
        EXPECT_EQ(heard, (Lines{c.event}));
        // Of the two clicks, one comes from the press that acted and one from the press during the
        // slide.
        EXPECT_EQ(clicks(), before + 2) << "the click sounds whether the menu acts or not";
        s.ts.advance(0.6);
        EXPECT_EQ(heard, (Lines{c.event, "hidden"}));
    }

    // The screen answers a resume with hidePauseMenu: a second press right after dispatches nothing.
    heard.clear();
    // This listener is added after the recording one from make(), so the list receives
    // "resumeLevel" before the menu is hidden.
    menu->addEventListener(PauseMenu::RESUME_LEVEL, fw::ListenerKey(this, "screen"),
                           [this](fw::Event&) { menu->hidePauseMenu(); });
    menu->show();
    s.ts.advance(0.6);
    ASSERT_TRUE(s.ts.tap(*menu->resumeButton()));
    ASSERT_TRUE(s.ts.tap(*menu->resumeButton()));
    EXPECT_EQ(heard, (Lines{"resumeLevel"}));
}

TEST_F(PauseMenuTest, TheShopOpensFromTheMenuOnlyWhileActive) {
    make();
    // Out of view and inactive: a press (sent straight to the button) opens nothing.
    menu->shopButton()->dispatchEventWith(fw::Event::TRIGGERED, true);
    EXPECT_FALSE(fw::PopUpManager::instance().isPopUp(&ShopPopup::getInstance()));
    menu->show();
    s.ts.advance(0.6);
    ASSERT_TRUE(s.ts.tap(*menu->shopButton()));
    EXPECT_TRUE(fw::PopUpManager::instance().isPopUp(&ShopPopup::getInstance()));
}

TEST_F(PauseMenuTest, TheRankingShowsAtOnceOrAfterASuccessfulLogin) {
    make();
    struct Case {
        const char* name;
        bool authenticated;
        bool loginSucceeds;
        Lines calls;
    };
    const Case cases[] = {
        {"logged in", true, false, {"ranking"}},
        {"login works", false, true, {"login", "ranking"}},
        {"login fails", false, false, {"login"}},
    };
    menu->show();
    s.ts.advance(0.6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        social.calls.clear();
        social.authenticated = c.authenticated;
        const auto before = clicks();
        ASSERT_TRUE(s.ts.tap(*menu->rankingButton()));
        // When the player is already logged in there is no login waiting, and this answer must not
        // add a second "ranking" to the calls.
        social.answer(c.loginSucceeds);
        EXPECT_EQ(social.calls, c.calls);
        EXPECT_EQ(clicks(), before) << "the ranking button plays no sound";
        EXPECT_TRUE(menu->isActive()) << "the menu stays as it was";
    }
    // A login answered after the menu is gone shows nothing.
    social.calls.clear();
    social.authenticated = false;
    ASSERT_TRUE(s.ts.tap(*menu->rankingButton()));
    menu->destroy();
    menu->removeFromParent(true);
    // This drops the fixture's share before the answer comes, so a login callback that relied on
    // the menu being alive would show up here.
    menu.reset();
    social.answer(true);
    EXPECT_EQ(social.calls, (Lines{"login"}));
}

TEST_F(PauseMenuTest, TheSoundToggleWorksAtAnyTimeAndStartsAsTheEngineIs) {
    // The mute has to come before make(), because the button takes its first state from the engine
    // when the menu is built.
    SoundEngine::instance().muteEngine();
    make();
    EXPECT_TRUE(menu->soundButton()->isSelected()) << "the muted skin for a muted engine";
    menu->show();
    s.ts.advance(0.6);
    ASSERT_TRUE(s.ts.tap(*menu->soundButton()));
    EXPECT_FALSE(SoundEngine::instance().muted());
    menu->hidePauseMenu();
    s.frames(2);
    // Unlike resume, replay and exit, this button does not ask whether the menu is active.
    ASSERT_TRUE(s.ts.tap(*menu->soundButton()));
    EXPECT_TRUE(SoundEngine::instance().muted()) << "also while sliding out";
}

TEST_F(PauseMenuTest, TheShownMenuAsThePlayerSeesIt) {
    make();
    menu->show();
    // Longer than the slide, so the picture is taken of a panel at rest and comes out the same on
    // each run.
    s.ts.advance(0.6);
    EXPECT_TRUE(test::GoldenImage::matches(test::GoldenImage::render(s.ts.engine(), 480, 320), "pause_menu"));
}

}  // namespace
}  // namespace zindo::orvid
