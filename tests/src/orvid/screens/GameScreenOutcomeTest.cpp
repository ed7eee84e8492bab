// The run screen's outcomes over the edition's level: the revive offer through pause, the shop and both
// payments, the end of the run with its popup, restarts (with the upgrade offer and its pending state)
// and exits, the interstitial that never closes, and every timed event started and stopped once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "game/core/physics/Player.h"
#include "orvid/Main.h"
#include "orvid/advert/InterstitialPacer.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/GameController.h"
#include "orvid/game/ui/HUD.h"
#include "orvid/game/ui/PauseMenu.h"
#include "orvid/game/ui/ReviveButton.h"
#include "orvid/popup/DiamondPopup.h"
#include "orvid/popup/EndGamePopup.h"
#include "orvid/popup/UpgradePopup.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/screens/GameScreen.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "support/run/RunScene.h"

namespace zindo::orvid {
namespace {

using Lines = std::vector<std::string>;

// Plays whole runs through RunScene and checks what each way out of a run leaves behind: the
// screen's state, the gold, the logged start and stop lines, and the listeners. play() shows the
// screen and waits until it is playing, die() sends the hero's death event and lets the revive
// offer slide in, and the tests then go on with taps, menu events or plain frames. The screen also
// works with InterstitialPacer and ShopPopup, which are reached through getInstance() and so
// outlive a single test; TearDown puts the pacer back for the next one.
class GameScreenOutcomeTest : public ::testing::Test {
protected:
    // Runs after each test while s still exists. One test points the pacer at s.time and gives it
    // callbacks that capture a local counter, so both have to be dropped here or the next test
    // would inherit them.
    void TearDown() override {
        EXPECT_TRUE(s.logged("logError").empty())
            << "a timed event started twice or stopped when not running";
        InterstitialPacer::getInstance().resetForTests();
        InterstitialPacer::getInstance().setAds({});
        InterstitialPacer::getInstance().setTimeSource(nullptr);
    }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning
    // void. A negative result from framesUntil means the state was not reached within 60 frames.
    GameScreen& play() {
        GameScreen& screen = s.show();
        EXPECT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_PLAYING; }, 60), 0);
        return screen;
    }
    // A fatal failure in here only leaves this helper; the calling test goes on with its next
    // line.
    void waitPlaying(GameScreen& screen) {
        ASSERT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_PLAYING; }, 240), 0);
    }
    // Sends the death event directly instead of letting the hero fall. The slide takes 30 of the
    // 40 frames, so the offer is in place and its countdown is running on return.
    void die(GameScreen& screen) {
        screen.controller()->getHero()->dispatchEventWith(Player::STATUS_DEAD);
        s.frames(40);  // the offer's 0.5 s slide on the game clock
    }
    void closeShop() {
        ASSERT_TRUE(ShopPopup::getInstance().isDisplayed());
        ASSERT_TRUE(s.ts.tap(*ShopPopup::getInstance().actionButton()));
        s.frames(1);
    }
    int count(const std::string& line) const { return s.count(line); }

    test::RunScene s;
};

// One run carries the offer through its whole life, so the order of the steps matters. With 100
// gold the price of 150 cannot be paid, with 150 it is paid down to 0, and only after that first
// revive does the offer ask 300 with the video off.
TEST_F(GameScreenOutcomeTest, DeathOfferPauseShopAndBothPaymentsThenTheCountdownEndsTheRun) {
    s.setGold(100);
    GameScreen& screen = play();
    auto* offer = screen.reviveButton();
    die(screen);
    EXPECT_EQ(offer->priceField()->text(), "150");
    EXPECT_EQ(offer->mode(), ReviveButton::VIDEO_ON);
    // At rest the offer hangs 60 below the stage's lower edge: y + height equals STAGE_HEIGHT +
    // 60. The x below centres a width of 300.
    EXPECT_NEAR(offer->y(), Constants::STAGE_HEIGHT - offer->height() + 60, 0.5);
    EXPECT_NEAR(offer->x(), (Constants::STAGE_WIDTH - 300) / 2.0, 0.01);
    ASSERT_TRUE(offer->isCountingDown());
    s.frames(60);
    const double before = offer->gaugeRatio();
    // The ratio falls as time passes. The band is wide because die() has already run some frames
    // of the countdown before the 60 above.
    EXPECT_GT(before, 0.55);
    EXPECT_LT(before, 0.75);

    // Paused, the countdown stands still.
    screen.pauseLevel();
    // The roughly 100 frames since the death used up at least a quarter of the gauge, so 200
    // running frames would show plainly.
    s.frames(200);
    EXPECT_DOUBLE_EQ(offer->gaugeRatio(), before);
    screen.resumeLevel();
    // resumeLevel() does not bring the playing state back at once, so the tap on the offer has to
    // wait for it.
    waitPlaying(screen);

    // Without the gold: the shop, a frozen gauge, then a fresh countdown once the shop closes.
    ASSERT_TRUE(s.ts.tap(*offer->coinButton()));
    EXPECT_TRUE(ShopPopup::getInstance().isDisplayed());
    EXPECT_FALSE(offer->isCountingDown());
    EXPECT_EQ(s.store().getGoldAmount(), 100) << "nothing paid";
    closeShop();
    s.frames(1);
    EXPECT_TRUE(offer->isCountingDown());
    // The gauge stood below 0.75 before the shop opened, so a value above 0.97 proves a restart of
    // the countdown and not its continuation.
    EXPECT_GT(offer->gaugeRatio(), 0.97);

    // Exactly the price: bought.
    s.setGold(150);
    ASSERT_TRUE(s.ts.tap(*offer->coinButton()));
    EXPECT_EQ(s.store().getGoldAmount(), 0);
    EXPECT_EQ(screen.reviveCount(), 1);
    ASSERT_EQ(s.logged("logEvent revive").size(), 1u);
    EXPECT_NE(s.logged("logEvent revive")[0].find("\"price\":150"), std::string::npos);
    // A further press on the sliding offer pays nothing more.
    offer->coinButton()->dispatchEventWith(fw::Event::TRIGGERED, true);
    EXPECT_EQ(s.store().getGoldAmount(), 0);
    EXPECT_EQ(s.logged("logEvent revive").size(), 1u);

    // No safe wheel yet: the hero comes back above the start wheel.
    auto* hero = screen.controller()->getHero().get();
    // The hero is out of sight until the revive puts it back, so its position is read only once it
    // is visible.
    ASSERT_GE(s.framesUntil([&] { return hero->visible(); }, 300), 0);
    EXPECT_NEAR(hero->getPosition().x, 100, 2);
    s.frames(30);
    EXPECT_GT(offer->y(), Constants::STAGE_HEIGHT) << "the offer went down";

    // The second death: coins only, at 300; the countdown runs out and the run ends.
    die(screen);
    EXPECT_EQ(offer->priceField()->text(), "300");
    EXPECT_EQ(offer->mode(), ReviveButton::VIDEO_OFF);
    // Nobody touches the offer this time; the state changes only because the countdown reaches its
    // end.
    ASSERT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_COMPLETE; }, 240), 0);
    auto* popup = screen.endGamePopup();
    // The popup comes down from above the stage, so its y is negative until its top edge arrives.
    // The 80 frames that follow let it settle where a height of 320 is centred.
    ASSERT_GE(s.framesUntil([&] { return popup->visible() && popup->y() > -1; }, 120), 0);
    s.frames(80);
    EXPECT_NEAR(popup->y(), (Constants::STAGE_HEIGHT - 320) / 2.0, 0.5);
    // A revive continues the same run: two deaths still give one start, one stop and one
    // gameComplete.
    EXPECT_EQ(count("start playGame {}"), 1);
    EXPECT_EQ(s.logged("stop playGame").size(), 1u);
    EXPECT_EQ(s.logged("logEvent gameComplete").size(), 1u);
    EXPECT_FALSE(screen.hud()->visible());
    screen.backButtonHandler()();  // the back key does nothing while the run stays ended
    EXPECT_EQ(screen.state(), GameScreen::STATE_COMPLETE);
}

// The restart comes while the countdown is frozen by the pause, the moment at which a leftover
// timer could later end the new run.
TEST_F(GameScreenOutcomeTest, ARestartDuringTheOfferLeavesNothingOfTheEndedRun) {
    GameScreen& screen = play();
    die(screen);
    screen.pauseLevel();
    screen.pauseMenu()->dispatchEventWith(PauseMenu::RESTART_LEVEL);
    EXPECT_EQ(screen.state(), GameScreen::STATE_RESTARTING);
    // Further restarts and exits are ignored while restarting.
    screen.pauseMenu()->dispatchEventWith(PauseMenu::RESTART_LEVEL);
    screen.pauseMenu()->dispatchEventWith(PauseMenu::EXIT_LEVEL);
    screen.endGamePopup()->dispatchEventWith(EndGamePopup::RESTART_LEVEL);
    waitPlaying(screen);
    EXPECT_GT(screen.reviveButton()->y(), Constants::STAGE_HEIGHT);
    EXPECT_FALSE(screen.reviveButton()->isCountingDown());
    EXPECT_EQ(screen.reviveCount(), 0);
    // Longer than the 240 frames within which the previous test sees an untouched countdown end
    // its run.
    s.frames(400);
    EXPECT_EQ(screen.state(), GameScreen::STATE_PLAYING) << "the ended run's countdown never completes";
    // The second run is still going, so there are two starts but one stop.
    EXPECT_EQ(count("start playGame {}"), 2);
    EXPECT_EQ(s.logged("stop playGame").size(), 1u);
    EXPECT_EQ(s.store().getNumGame(), 2);
}

TEST_F(GameScreenOutcomeTest, TheUpgradeOfferHoldsTheRestartAndTheBackKeyDoesNothingMeanwhile) {
    GameScreen& screen = play();
    // Game 1 ends: no offer.
    screen.pauseLevel();
    screen.pauseMenu()->dispatchEventWith(PauseMenu::RESTART_LEVEL);
    waitPlaying(screen);
    // The offer depends on the number of games played, so the rest of the test makes sense only
    // with a count of 2.
    ASSERT_EQ(s.store().getNumGame(), 2);
    // Game 2 restarted from the pause: the diamond offer first.
    screen.pauseLevel();
    screen.pauseMenu()->dispatchEventWith(PauseMenu::RESTART_LEVEL);
    ASSERT_TRUE(screen.isRestartPending());
    // The cast gives null both for no offer and for an offer of another type, so the assertion
    // below covers the two cases.
    auto* offer = dynamic_cast<DiamondPopup*>(screen.upgradeOffer());
    ASSERT_TRUE(offer);
    s.frames(70);
    // Two back keys, a resume and a second restart all arrive while one restart is pending. If any
    // got through, the run would resume under the offer or be started twice.
    screen.backButtonHandler()();
    screen.backButtonHandler()();
    screen.pauseMenu()->dispatchEventWith(PauseMenu::RESUME_LEVEL);
    screen.pauseMenu()->dispatchEventWith(PauseMenu::RESTART_LEVEL);
    s.frames(40);
    EXPECT_EQ(screen.state(), GameScreen::STATE_PAUSED) << "nothing resumes under the offer";
    EXPECT_FALSE(screen.controller()->isLooping());
    // Closing the offer releases the held restart; no further menu event is needed.
    ASSERT_TRUE(s.ts.tap(*offer->closeButton()));
    EXPECT_FALSE(screen.isRestartPending());
    waitPlaying(screen);
    s.frames(60);
    EXPECT_EQ(count("start playGame {}"), 3) << "one start per run, never two";
    EXPECT_EQ(s.logged("stop playGame").size(), 2u);
    EXPECT_EQ(s.store().getNumGame(), 3);
    EXPECT_FALSE(offer->parent());
}

TEST_F(GameScreenOutcomeTest, ExitLeavesOnceAndEveryTeardownIsHarmlessTwice) {
    int maps = 0;
    s.main->addEventListener(Main::MAP_SCREEN, [&](fw::Event&) { ++maps; });
    GameScreen& screen = play();
    screen.pauseLevel();
    screen.pauseMenu()->dispatchEventWith(PauseMenu::EXIT_LEVEL);
    // The first exit has already set the exiting state, so the second exit and the restart must
    // change nothing.
    screen.pauseMenu()->dispatchEventWith(PauseMenu::EXIT_LEVEL);
    screen.pauseMenu()->dispatchEventWith(PauseMenu::RESTART_LEVEL);
    EXPECT_EQ(screen.state(), GameScreen::STATE_EXITING);
    ASSERT_GE(s.framesUntil([&] { return maps > 0; }, 120), 0);
    // The extra frames give a second map event time to show up before the count is checked.
    s.frames(30);
    EXPECT_EQ(maps, 1);
    EXPECT_TRUE(screen.isTornDown());
    EXPECT_EQ(screen.numChildren(), 0);
    // The teardown has already happened on the way out, so both calls find nothing left to do and
    // the single stop line stays single.
    screen.dispose();
    screen.dispose();
    EXPECT_EQ(s.logged("stop playGame").size(), 1u);
}

TEST_F(GameScreenOutcomeTest, ThePopupsOwnMapLeavesThroughTheSameTeardown) {
    int maps = 0;
    s.main->addEventListener(Main::MAP_SCREEN, [&](fw::Event&) { ++maps; });
    GameScreen& screen = play();
    die(screen);
    ASSERT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_COMPLETE; }, 240), 0);
    s.frames(100);
    auto* popup = screen.endGamePopup();
    ASSERT_TRUE(popup->mapButton()->visible());
    ASSERT_TRUE(s.ts.tap(*popup->mapButton()));
    // The popup's map button leaves during the tap itself, whereas the exit from the pause menu is
    // given frames to finish.
    EXPECT_EQ(maps, 1);
    // The navigator disposes the screen it replaces.
    s.leave();
    // The pacer and the shop outlive the screen, so a listener left on either would call into a
    // disposed screen.
    EXPECT_EQ(InterstitialPacer::getInstance().hasEventListener(InterstitialPacer::AD_CLOSED), false);
    EXPECT_FALSE(ShopPopup::getInstance().hasEventListener(ShopPopup::POPUP_CLOSED));
    EXPECT_EQ(s.logged("stop playGame").size(), 1u);
}

TEST_F(GameScreenOutcomeTest, AnInterstitialThatNeverClosesDoesNotLeaveABlackScreen) {
    int shows = 0;
    auto& pacer = InterstitialPacer::getInstance();
    // The first callback answers nothing, the second always says yes, and the third counts and
    // reports success. None of them announces a close, so only the screen's own time limit can end
    // the wait.
    pacer.setAds({[](const std::string&) {}, [](const std::string&) { return true; },
                  [&shows](const std::string&) {
                      ++shows;
                      return true;  // shown, and then silence
                  }});
    pacer.setTimeSource(&s.time);
    s.time.advance(200000);  // past the pacer's first gap
    GameScreen& screen = play();
    // The load callback is silent, so the test itself reports the interstitial as available.
    pacer.loadAd();
    pacer.onAvailable(InterstitialPacer::TAG);
    screen.pauseLevel();
    screen.pauseMenu()->dispatchEventWith(PauseMenu::RESTART_LEVEL);
    s.frames(30);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(count(std::string("start ") + GameScreen::INTERSTITIAL_EVENT +
                    " {\"screen\":\"game\",\"state\":\"restarting\"}"),
              1);
    // At 60 frames a second this is 10 s, in which the screen must not give up. The next wait
    // allows 25 s more, so the limit has to fall inside that stretch.
    s.frames(60 * 10);
    EXPECT_EQ(screen.state(), GameScreen::STATE_RESTARTING) << "waiting for the close";
    ASSERT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_PLAYING; }, 60 * 25), 0);
    EXPECT_EQ(s.logged(std::string("stop ") + GameScreen::INTERSTITIAL_EVENT).size(), 1u);
    EXPECT_EQ(shows, 1) << "no second interstitial";
    // A close that arrives after all is not heard twice.
    pacer.onHidden(InterstitialPacer::TAG);
    // Frames in which a late close could still log a second stop or disturb the new run.
    s.frames(30);
    EXPECT_EQ(s.logged(std::string("stop ") + GameScreen::INTERSTITIAL_EVENT).size(), 1u);
    EXPECT_EQ(screen.state(), GameScreen::STATE_PLAYING);
}

}  // namespace
}  // namespace zindo::orvid
