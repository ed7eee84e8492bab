// The in-game panels of the service stand-ins: alerts drawn as modal panels answered by taps or the back
// key, and the placeholder ad that covers the game until the advertising service takes it away.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalNativeDialogs.h"
#include "platform/ui/AdPlaceholderPresenter.h"
#include "platform/ui/AlertPanelPresenter.h"
#include "platform/ui/Button.h"
#include "support/GoldenImage.h"
#include "support/LoopDriver.h"
#include "support/TestStage.h"

namespace {

using zindo::test::GoldenImage;
using zindo::test::LoopDriver;
using zindo::test::TestStage;

// Shared scene for the panels: the dialog service hands its alerts to the presenter, the presenter
// puts panels on the test stage above a full-size button, and the answers come back as service
// events. Two records tell the tests what happened: underTaps shows whether a tap got past the
// panels, and answers holds the events in order of arrival.
class InGamePresentersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root->addChild(under);
        under->setPosition(0, 0);
        under->addEventListener(fw::Event::TRIGGERED, [this](fw::Event&) { ++underTaps; });
        ts.setRoot(root);
        // An answer is recorded as type, alert id and button index, so "closed:7:1" is the second
        // button of alert 7; a cancelled alert has an empty index, as in "cancelled:2:".
        dialogs.events.add([this](const fw::DialogEvent& e) {
            answers.push_back(e.type + ":" + std::to_string(e.id) + ":" + e.buttonIndex);
        });
        dialogs.setPresenter(&alerts);
        ts.step();
    }

    // Frames and the services' loop move together.
    void frames(int n) {
        // One frame, then one turn of the loop, so that timers in the services and animation on
        // the stage advance side by side.
        for (int i = 0; i < n; ++i) {
            ts.step();
            driver.run(17);
        }
    }

    // Declaration order matters: dialogs is built from the driver's loop and the script, and
    // alerts from the stage in ts, so those must come first.
    TestStage ts;
    LoopDriver driver;
    std::shared_ptr<fw::ServiceScript> script = std::make_shared<fw::ServiceScript>();
    fw::LocalNativeDialogs dialogs{driver.loop(), script};
    fw::AlertPanelPresenter alerts{ts.engine().stagePtr()};
    std::shared_ptr<fw::Sprite> root = std::make_shared<fw::Sprite>();
    // A button under everything, as big as the stage.
    std::shared_ptr<fw::Button> under = [] {
        auto b = std::make_shared<fw::Button>();
        b->setUpSkin(std::make_shared<fw::Quad>(480, 320, 0x88CC88));
        return b;
    }();
    int underTaps = 0;
    std::vector<std::string> answers;
};

TEST_F(InGamePresentersTest, AlertIsAModalPanelAnsweredByTheTappedButtonOnTheLoop) {
    dialogs.showAlert({7, "Pas assez de pièces", "Il te manque 40 pièces.", {"Annuler", "Boutique"}});
    ts.step();
    ASSERT_EQ(alerts.numPanels(), 1);
    EXPECT_TRUE(ts.findByText("Pas assez de pièces"));
    EXPECT_TRUE(ts.findByText("Il te manque 40 pièces."));

    // The veil takes the taps meant for what lies below.
    ts.tapAt(10, 10);
    EXPECT_EQ(underTaps, 0);
    EXPECT_EQ(alerts.numPanels(), 1);

    // Buttons are numbered from 0 in the order of the labels, so this is "Boutique".
    ASSERT_TRUE(ts.tapByName("alertButton1"));
    EXPECT_EQ(alerts.numPanels(), 0) << "the panel goes with the press";
    EXPECT_FALSE(ts.findByText("Pas assez de pièces"));
    EXPECT_TRUE(answers.empty()) << "answers come on the loop, never from inside the press";
    driver.pump();
    EXPECT_EQ(answers, std::vector<std::string>{"closed:7:1"});

    ts.tapAt(10, 10);
    EXPECT_EQ(underTaps, 1) << "with the panel gone, taps reach the game again";
}

TEST_F(InGamePresentersTest, BackKeyCancelsTheNewestAlertAndEachAlertAnswersOnce) {
    dialogs.showAlert({1, "First", "", {"A", "B"}});
    dialogs.showAlert({2, "Second", "", {}});
    ts.step();
    ASSERT_EQ(alerts.numPanels(), 2);
    ASSERT_EQ(alerts.topPanel()->request().id, 2);
    ASSERT_EQ(alerts.topPanel()->numButtons(), 1) << "an alert without labels can still be closed";
    EXPECT_EQ(alerts.topPanel()->buttonAt(0).label(), "OK");

    fw::AlertPanel* second = alerts.topPanel();
    // Holds the panel beyond its removal, so that choose() can be called on it after the back key
    // has taken it away; the raw pointer alone would not keep it alive.
    auto keep = std::static_pointer_cast<fw::AlertPanel>(second->sharedFromThis());
    EXPECT_TRUE(alerts.handleBackKey());
    keep->choose(0);  // too late: the alert was cancelled
    ASSERT_EQ(alerts.numPanels(), 1);
    ASSERT_TRUE(ts.tapByName("alertButton0"));
    EXPECT_FALSE(alerts.handleBackKey()) << "nothing left to cancel";
    driver.pump();
    // Alert 2 was cancelled before alert 1 was answered, and its late choose(0) has added no third
    // entry.
    EXPECT_EQ(answers, (std::vector<std::string>{"cancelled:2:", "closed:1:0"}));
}

TEST_F(InGamePresentersTest, PanelsGoUnansweredWithThePresenter) {
    // Held by a pointer of its own so that the test can destroy it while its panel is still open.
    // Both callbacks set the same flag, so neither a choice nor a cancel may be reported on the
    // way out.
    auto presenter = std::make_unique<fw::AlertPanelPresenter>(ts.engine().stagePtr());
    bool answered = false;
    presenter->presentAlert(
        {3, "Bye", "", {"OK"}}, [&](int) { answered = true; }, [&] { answered = true; });
    ts.step();
    ASSERT_TRUE(ts.findByText("Bye"));
    presenter.reset();
    ts.step();
    EXPECT_FALSE(ts.findByText("Bye"));
    ts.tapAt(240, 160);
    EXPECT_EQ(underTaps, 1);
    EXPECT_FALSE(answered);
}

TEST_F(InGamePresentersTest, PlaceholderAdCoversTheGameAndClosesByItself) {
    script->setSection("ads", {{"rewardedVideoMs", 1000}});
    fw::AdPlaceholderPresenter placeholder(ts.engine().stagePtr());
    fw::LocalAdvertising ads(driver.loop(), script, &placeholder);
    std::vector<std::string> events;
    ads.events.add([&](const fw::AdEvent& e) { events.push_back(e.type); });
    ads.fetchRewardedVideo("shop");
    frames(20);
    ASSERT_TRUE(ads.showRewardedVideo("shop"));
    frames(10);
    ASSERT_NE(placeholder.view(), nullptr);
    EXPECT_TRUE(ts.findByText("Rewarded video"));
    EXPECT_TRUE(ts.findByText("shop"));
    ts.tapAt(240, 160);
    EXPECT_EQ(underTaps, 0) << "the placeholder takes every touch";
    const double early = placeholder.view()->progress();
    EXPECT_GT(early, 0.0);
    // With the 10 turns above this makes 30 of 17 each, 510 in total, which is short of the 1000
    // configured, so the view must still be there.
    frames(20);
    ASSERT_NE(placeholder.view(), nullptr);
    EXPECT_GT(placeholder.view()->progress(), early) << "the bar fills as frames pass";
    ASSERT_TRUE(ts.stepUntil(
        [&] {
            // The harness steps the stage, not the services' loop, so the condition runs the loop
            // as well; without that the ad's timer would stand still and the view would stay.
            driver.run(17);
            return placeholder.view() == nullptr;
        },
        120));
    EXPECT_FALSE(ts.findByText("Rewarded video"));
    EXPECT_EQ(events.back(), fw::AdEvent::kRewardedVideoClosed);
    ts.tapAt(240, 160);
    EXPECT_EQ(underTaps, 1);
}

// Screenshots with the baked regular font (the fallback of every text field, as in the game).
class InGamePresentersPictureTest : public InGamePresentersTest {
protected:
    // The font is loaded and set as fallback before the base SetUp runs, so that text made by the
    // tests is drawn with it. GTEST_SKIP and a failed ASSERT both return from here, leaving the
    // base part undone and the test body unrun.
    void SetUp() override {
        const std::string fonts = std::string(ZINDO_APP_DIR) + "/fonts/1x";
        if (!std::filesystem::exists(fonts)) {
            GTEST_SKIP() << "the application folder is not baked: " << fonts;
        }
        assets.setTraceSink([](const std::string&) {});
        assets.enqueue(fonts);
        assets.loadQueueNow();
        ASSERT_TRUE(assets.errors().empty());
        fw::FontRegistry::setFallback("fontRegular");
        InGamePresentersTest::SetUp();
    }
    // The fallback is registered statically and would otherwise carry over into tests that run
    // later in the same process. It is cleared before the asset manager member is destroyed.
    void TearDown() override { fw::FontRegistry::clear(); }

    fw::AssetManager assets{1};
};

TEST_F(InGamePresentersPictureTest, AlertPanelScreenshot) {
    dialogs.showAlert({55,
                       "Pas assez de pièces",
                       "Gagne des pièces en jouant ou passe à la boutique.",
                       {"Annuler", "Boutique"}});
    ts.step(2);
    EXPECT_TRUE(GoldenImage::matches(GoldenImage::render(ts.engine(), 480, 320), "alert_panel"));
}

TEST_F(InGamePresentersPictureTest, PlaceholderAdScreenshot) {
    fw::AdPlaceholderPresenter placeholder(ts.engine().stagePtr());
    // Shown directly, without the advertising service, so no service closes it and the picture
    // depends on the stage clock: the 1.5 seconds below fix how far the bar has filled.
    placeholder.showAd({fw::AdPlaceholder::Kind::RewardedVideo, "shop", 4000});
    ts.advance(1.5);
    EXPECT_TRUE(GoldenImage::matches(GoldenImage::render(ts.engine(), 480, 320), "placeholder_ad"));
}

}  // namespace
