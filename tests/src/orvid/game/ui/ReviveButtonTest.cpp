// The revive offer: its two layouts, the countdown on the game clock, and the coin and video choices
// with the alert, the music and the interstitial hold-back around a video.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvid/Main.h"
#include "orvid/advert/InterstitialPacer.h"
#include "orvid/game/ui/ReviveButton.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/Sound.h"
#include "platform/core/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/services/NativeDialogs.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"
#include "support/GoldenImage.h"
#include "support/run/GameArt.h"
#include "support/shop/ShopScene.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {
namespace {

using Lines = std::vector<std::string>;

// Puts a revive offer on the stage and plays the outside world around it: the ads, the alert and
// the two clocks. FakeDialogs keeps each alert request and sends the answer only when a test asks
// for it, so the time an alert stays open is under control. The countdown runs on the game clock,
// while the wait for a silent video runs on the engine's own juggler. A tap on a choice stops the
// countdown; a video then ends either in a revive or in an alert, and the alert's answer starts
// the countdown afresh. The heard list collects the offer's three outcomes in order.
class FakeDialogs : public fw::NativeDialogs {
public:
    bool isSupported() const override { return supported; }
    void showAlert(const fw::AlertRequest& request) override { shown.push_back(request); }
    // Sends what the platform would send when an alert goes away, by default as closed with the
    // first button. The id is free to choose, so a test can also pose as an alert that belongs to
    // something else.
    void answer(int id, const char* type = fw::DialogEvent::kClosed) {
        fw::DialogEvent e;
        e.type = type;
        e.id = id;
        e.buttonIndex = "0";
        events.dispatch(e);
    }
    bool supported = true;
    std::vector<fw::AlertRequest> shown;
};

class ReviveButtonTest : public ::testing::Test {
protected:
    // The sheet has to be loaded before the button is built from its art, and the game clock has
    // to be added to the stage so that s.frames() moves it.
    void SetUp() override {
        test::loadGameSheet();
        s.ts.addClock(game);
        ReviveButton::Services services;
        services.ads = &s.ads;
        services.dialogs = &dialogs;
        // The clock is handed over as a function, so the offer can be given another one later: a
        // test changes clockInUse and the next startTimer() runs on the new clock.
        services.gameClock = [this] { return clockInUse; };
        services.realClock = s.ts.engine().jugglerPtr();
        button = std::make_shared<ReviveButton>(services);
        button->addEventListener(ReviveButton::COMPLETE, [this](fw::Event&) { heard.push_back("complete"); });
        button->addEventListener(ReviveButton::REVIVE_MONEY_ACTIVATED,
                                 [this](fw::Event&) { heard.push_back("money"); });
        button->addEventListener(ReviveButton::REVIVE_VIDEO_ACTIVATED,
                                 [this](fw::Event&) { heard.push_back("video"); });
        button->setY(60);
        s.main->addChild(button);
        s.frames(1);
    }
    void TearDown() override {
        button->destroy();
        button->removeFromParent(true);
        // The pacer is shared by all tests, and one of them gives it a time source that lives in
        // this fixture, so both its state and that pointer must go.
        InterstitialPacer::getInstance().resetForTests();
        InterstitialPacer::getInstance().setTimeSource(nullptr);
    }
    // Right edge of the gauge's texture window.
    double gaugeCut() const { return button->gauge()->texCoords(1).x; }

    test::ShopScene s;
    FakeDialogs dialogs;
    std::shared_ptr<fw::Juggler> game = std::make_shared<fw::Juggler>();
    std::shared_ptr<fw::Juggler> clockInUse = game;
    std::shared_ptr<ReviveButton> button;
    Lines heard;
};

// The modes go on, off and on again, so the layout must also come back right after a change in
// each direction. Setting the same mode twice guards against a panel that grows or moves with each
// call.
TEST_F(ReviveButtonTest, EachModeHasItsPanelAndAnOtherModeIsRefused) {
    struct Case {
        int mode;
        double height;
        bool video;
    };
    for (const Case& c : {Case{ReviveButton::VIDEO_ON, 190, true}, Case{ReviveButton::VIDEO_OFF, 130, false},
                          Case{ReviveButton::VIDEO_ON, 190, true}}) {
        SCOPED_TRACE(c.mode);
        button->setMode(c.mode);
        button->setMode(c.mode);  // the same mode again changes nothing
        EXPECT_DOUBLE_EQ(button->background()->height(), c.height);
        // In the mode without video the button is taken out of the panel, not just hidden, so its
        // parent is what tells the modes apart.
        EXPECT_EQ(button->videoButton()->parent() == button.get(), c.video);
        EXPECT_EQ(button->getPlacementWidth(), 300);
        // The coin button sits under the video button, or at the top without it.
        const double coinY = button->coinButton()->y();
        if (c.video) {
            EXPECT_GT(coinY, button->videoButton()->y() + button->videoButton()->height() - 1);
        } else {
            EXPECT_LT(coinY, 40);
        }
        // Both buttons lie within the panel.
        EXPECT_LE(coinY + button->coinButton()->height(), c.height);
    }
    button->setPrice(150);
    EXPECT_EQ(button->priceField()->text(), "150");
    EXPECT_EQ(button->videoButton()->label(), "Regarder une vidéo pour revivre");
    EXPECT_EQ(button->coinButton()->label(), "Reprendre");
    for (int bad : {-1, 2, 7}) {
        try {
            button->setMode(bad);
            // Reached only if setMode() accepted the value, since a throw jumps straight to the
            // handler.
            ADD_FAILURE() << "mode " << bad << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Use a valid state for the revive button VIDEO_OFF or VIDEO_ON");
        }
    }
    // A refused value must leave the former mode in place, which here is the last one set by the
    // loop.
    EXPECT_EQ(button->mode(), ReviveButton::VIDEO_ON);
}

TEST_F(ReviveButtonTest, TheGaugeIsCutAsTheGameClockRunsAndStandsStillWhenPaused) {
    button->clear();
    button->startTimer(false);
    s.frames(90);  // 1.5 s of game time
    // The countdown lasts 3 s, so 1.5 s leaves half of it. The scale and the texture window must
    // shrink together, as a change of scale alone would squeeze the picture.
    EXPECT_NEAR(button->gaugeRatio(), 0.5, 0.02);
    EXPECT_NEAR(button->gauge()->scaleX(), 0.5, 0.02);
    EXPECT_NEAR(gaugeCut(), 0.5, 0.02) << "the bar is cut, its texture is not squeezed";

    button->pauseTimer();
    const double kept = button->gaugeRatio();
    s.frames(300);
    EXPECT_DOUBLE_EQ(button->gaugeRatio(), kept);
    EXPECT_TRUE(heard.empty());

    // A paused run does not advance its game clock: the countdown waits, whatever the real time.
    auto paused = std::make_shared<fw::Juggler>();
    // The clock is swapped before startTimer(), and from here on s.frames() no longer moves the
    // countdown, only advanceTime() on the new juggler does.
    clockInUse = paused;
    button->startTimer(false);
    s.frames(300);
    // The start itself does not redraw the gauge, so it keeps the old value until its clock first
    // moves.
    EXPECT_DOUBLE_EQ(button->gaugeRatio(), kept);
    paused->advanceTime(1.0);
    // One second of three is gone, which leaves 2/3. Had the start gone on from the half-empty
    // gauge, the value would be far lower.
    EXPECT_NEAR(button->gaugeRatio(), 2.0 / 3.0, 0.01) << "a start without clear begins from a full gauge";
    // Together with the second before, this makes 3.01 s, just past the end.
    paused->advanceTime(2.01);
    EXPECT_EQ(heard, (Lines{"complete"}));
    EXPECT_FALSE(button->isCountingDown());
    s.frames(200);
    // The countdown reports its end once and does not start over by itself.
    EXPECT_EQ(heard.size(), 1u);

    button->clear();
    // The ratio and the cut are checked apart, since both have to return to the full bar.
    EXPECT_DOUBLE_EQ(button->gaugeRatio(), 1.0);
    EXPECT_DOUBLE_EQ(gaugeCut(), 1.0);
}

TEST_F(ReviveButtonTest, TheCoinButtonStopsTheCountdownAndAsks) {
    button->setMode(ReviveButton::VIDEO_OFF);
    button->startTimer(false);
    s.frames(30);
    ASSERT_TRUE(s.ts.tap(*button->coinButton()));
    EXPECT_EQ(heard, (Lines{"money"}));
    EXPECT_FALSE(button->isCountingDown());
    // More than twice the length of the countdown, so one that was still running would have ended
    // by now.
    s.frames(400);
    EXPECT_EQ(heard, (Lines{"money"})) << "no complete after the choice";
}

TEST_F(ReviveButtonTest, AVideoThatPlaysItsSoundRevivesAndBringsTheMusicBackAtItsVolume) {
    fw::RecordingAudioDevice device;
    auto& sound = SoundEngine::instance();
    sound.setAudioDevice(&device);
    sound.registerSound("gameMusic", fw::Sound::fromFile(std::string(ZINDO_APP_DIR) + "/audio/theme.mp3"));
    sound.playMusic("gameMusic", 0.3);
    // With the scene's clock as its source, the pacer's time can be compared exactly further down.
    InterstitialPacer::getInstance().setTimeSource(&s.time);

    s.ads.available["revive"] = true;
    button->setMode(ReviveButton::VIDEO_ON);
    button->startTimer(false);
    s.frames(30);
    ASSERT_TRUE(s.ts.tap(*button->videoButton()));
    // The first tap's attempt is still open, so the second must neither ask for another ad nor
    // start another timed event.
    ASSERT_TRUE(s.ts.tap(*button->videoButton()));
    EXPECT_EQ(s.ads.calls, (Lines{"show revive"})) << "a second tap while the video runs does nothing";
    EXPECT_FALSE(button->isCountingDown());
    EXPECT_TRUE(Logs::getInstance().isRunning(ReviveButton::VIDEO_EVENT));
    EXPECT_EQ(s.logged("start"),
              (Lines{std::string("start ") + ReviveButton::VIDEO_EVENT + " {\"position\":\"reviveBtn\"}"}));

    // The notices come in the order of a real video: shown, then its sound, then the closing. The
    // music is given up only when the sound starts.
    s.ads.send(fw::AdEvent::kRewardedVideoShown, "revive");
    s.ads.send(fw::AdEvent::kAudioStarted, "revive");
    EXPECT_EQ(sound.getMusicTag(), "") << "the music fades out while the video speaks";
    s.ads.send(fw::AdEvent::kAudioStarted, "shop");  // another placement's notices are not ours
    s.ads.send(fw::AdEvent::kRewardedVideoClosed, "shop");
    EXPECT_TRUE(heard.empty());
    s.ads.send(fw::AdEvent::kRewardedVideoClosed, "revive");

    EXPECT_EQ(heard, (Lines{"video"})) << "the closing alone revives, watched to the end or not";
    EXPECT_EQ(sound.getMusicTag(), "gameMusic");
    const auto& plays = device.plays();
    // One play comes from playMusic() above and one from the return after the video; a third would
    // mean that the music was started twice.
    ASSERT_EQ(plays.size(), 2u) << "the music played again once";
    EXPECT_TRUE(plays.front()->stoppedAt) << "the first play was faded out";
    EXPECT_DOUBLE_EQ(plays.back()->volume, 0.3) << "back at the volume it had, not at 1";
    EXPECT_FALSE(Logs::getInstance().isRunning(ReviveButton::VIDEO_EVENT));
    // The next video is fetched as soon as this one closes, so that a later offer finds one ready.
    EXPECT_EQ(s.ads.calls, (Lines{"show revive", "fetch revive"}));
    // The time noted for the last ad lies 240000 ms, or four minutes, ahead of now, which holds
    // the next interstitial back by that much more.
    EXPECT_EQ(InterstitialPacer::getInstance().lastAdTime(), s.time.timerMs() + 240000);

    s.ads.send(fw::AdEvent::kRewardedVideoClosed, "revive");
    EXPECT_EQ(heard.size(), 1u) << "a late second closing is not a second revive";
    // The sounds are stopped while the device still exists, and only then is the engine parted
    // from it.
    sound.stopAllSound(true);
    sound.setAudioDevice(nullptr);
}

// A video that was not ready and one whose show was refused must end the same way, and so must
// both manners of closing the alert. The cases share one button, so each also proves that the one
// before left nothing behind.
TEST_F(ReviveButtonTest, NoVideoShowsTheAlertAndItsAnswerStartsAFullCountdown) {
    struct Case {
        const char* name;
        bool available;
        bool accepted;
        const char* answer;  // how the alert is answered
    };
    const Case cases[] = {
        {"none ready", false, true, fw::DialogEvent::kClosed},
        {"show refused", true, false, fw::DialogEvent::kClosed},
        {"back key on the alert", false, true, fw::DialogEvent::kCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        dialogs.shown.clear();
        s.ads.calls.clear();
        s.ads.available["revive"] = c.available;
        s.ads.showAccepted = c.accepted;
        button->setMode(ReviveButton::VIDEO_ON);
        button->clear();
        button->startTimer(false);
        // One second of the countdown is used up first, so the full gauge after the answer cannot
        // be mistaken for one that never moved.
        s.frames(60);
        ASSERT_TRUE(s.ts.tap(*button->videoButton()));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].id, 76532);
        EXPECT_EQ(dialogs.shown[0].title, "CHARGEMENT ÉCHOUÉ");
        EXPECT_EQ(dialogs.shown[0].message,
                  "Impossible d'afficher la vidéo, vérifiez votre connexion internet ou réessayez plus tard");
        EXPECT_EQ(dialogs.shown[0].buttons, (Lines{"OK"}));
        EXPECT_FALSE(Logs::getInstance().isRunning(ReviveButton::VIDEO_EVENT));

        const double kept = button->gaugeRatio();
        s.frames(400);
        EXPECT_DOUBLE_EQ(button->gaugeRatio(), kept) << "the gauge waits while the alert is open";
        dialogs.answer(1234);
        EXPECT_FALSE(button->isCountingDown()) << "another alert's answer is not ours";
        dialogs.answer(76532, c.answer);
        EXPECT_TRUE(button->isCountingDown());
        s.frames(1);
        EXPECT_GT(button->gaugeRatio(), 0.98) << "a fresh countdown";
        // With the frame above this makes 186 frames, or 3.1 s, just past the full countdown.
        s.frames(185);
        EXPECT_EQ(heard, (Lines{"complete"}));
        // The same answer again must not start another countdown now that the offer has run out.
        dialogs.answer(76532);
        EXPECT_FALSE(button->isCountingDown()) << "the alert is answered once";
    }
}

TEST_F(ReviveButtonTest, AVideoThatFailsOrNeverStartsGivesTheOfferBack) {
    s.ads.available["revive"] = true;
    button->setMode(ReviveButton::VIDEO_ON);
    button->startTimer(false);
    ASSERT_TRUE(s.ts.tap(*button->videoButton()));
    // The show was accepted this time and the failure came afterwards, yet the player gets the
    // same alert as when no video is ready.
    s.ads.send(fw::AdEvent::kRewardedVideoFailed, "revive");
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(button->isVideoAttemptRunning());
    EXPECT_FALSE(Logs::getInstance().isRunning(ReviveButton::VIDEO_EVENT));
    // Answering closes this alert and sets the countdown going again, so the second attempt starts
    // from a normal offer.
    dialogs.answer(76532);

    // Shown, then silence: given up after the time-out of the real clock, even while the game stands.
    s.ads.available["revive"] = true;
    ASSERT_TRUE(s.ts.tap(*button->videoButton()));
    EXPECT_TRUE(button->isVideoAttemptRunning());
    // No notice arrives at all, so only the time-out can end the attempt; the extra 0.1 s puts it
    // safely behind.
    s.ts.advance(ReviveButton::VIDEO_START_TIMEOUT + 0.1);
    EXPECT_FALSE(button->isVideoAttemptRunning());
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_FALSE(Logs::getInstance().isRunning(ReviveButton::VIDEO_EVENT));
    // Neither failure counts as a revive, and the open alert keeps the countdown from completing.
    EXPECT_TRUE(heard.empty());

    // Without any alert service the offer simply counts down again.
    dialogs.answer(76532);
    // With no alert to wait for, the tap itself must lead back to the countdown, or the offer
    // would stay on the screen for good.
    dialogs.supported = false;
    s.ads.available["revive"] = false;
    ASSERT_TRUE(s.ts.tap(*button->videoButton()));
    EXPECT_TRUE(button->isCountingDown());
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(ReviveButtonTest, LateAnswersAfterDestroyAreDropped) {
    s.ads.available["revive"] = true;
    button->setMode(ReviveButton::VIDEO_ON);
    ASSERT_TRUE(s.ts.tap(*button->videoButton()));
    ASSERT_TRUE(Logs::getInstance().isRunning(ReviveButton::VIDEO_EVENT));
    // TearDown calls destroy() again, so it has to bear being called twice.
    button->destroy();
    EXPECT_FALSE(Logs::getInstance().isRunning(ReviveButton::VIDEO_EVENT))
        << "the timed event of a video cut short by the screen's end is stopped";
    s.ads.send(fw::AdEvent::kRewardedVideoClosed, "revive");
    dialogs.answer(76532);
    // Even a direct start must do nothing now: 400 frames would otherwise be enough for a
    // "complete".
    button->startTimer(false);
    s.frames(400);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(s.logged("logError").empty()) << "nothing stopped twice";
}

// The pictures are taken at a fixed frame of the countdown, so the cut of the gauge is part of
// what is compared.
TEST_F(ReviveButtonTest, BothLayoutsAsThePlayerSeesThemRising) {
    struct Case {
        int mode;
        const char* golden;
    };
    for (const Case& c : {Case{ReviveButton::VIDEO_ON, "revive_offer_video"},
                          Case{ReviveButton::VIDEO_OFF, "revive_offer_coins"}}) {
        SCOPED_TRACE(c.golden);
        button->setMode(c.mode);
        button->setPrice(c.mode == ReviveButton::VIDEO_ON ? 150 : 300);
        button->clear();
        // Where the run screen brings it: centred, its bottom 60 points under the stage.
        button->setX((480 - button->getPlacementWidth()) / 2.0);
        button->setY(320 - button->height() + 60);
        button->startTimer(false);
        // One second of three has passed, so the gauge stands at about two thirds in both
        // pictures.
        s.frames(60);
        EXPECT_TRUE(test::GoldenImage::matches(test::GoldenImage::render(s.ts.engine(), 480, 320), c.golden));
        button->clear();
    }
}

}  // namespace
}  // namespace zindo::orvid
