// The run screen over the edition's level: its states and clocks, the checkpoint and payable-checkpoint
// arrivals, the offer and its purchase, the shop opened from the HUD, pause and resume, the ninth
// checkpoint's congratulation, and the one start and stop of the run's timed event.
#include <gtest/gtest.h>

#include "Constants.h"
#include "game/core/physics/Player.h"
#include "orvid/Main.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/GameController.h"
#include "orvid/game/ui/CheckPointButton.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/game/ui/HUD.h"
#include "orvid/game/ui/MileStoneIndicator.h"
#include "orvid/game/ui/PauseMenu.h"
#include "orvid/popup/EndGamePopup.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/screens/GameScreen.h"
#include "platform/core/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "support/run/RunScene.h"

namespace zindo::orvid {
namespace {

// Drives the run screen frame by frame and checks how its state, its own clock and the world's
// loop move together or apart. The tests choose a start in the store, then let showAndPlay() show
// the screen and wait out the fade-in, and from there use taps or direct calls. The choice has to
// be stored first because it decides where the run begins. Arrivals freeze the world's time, the
// shop stops the loop but not the screen, and a pause stops both. Counting the start and stop
// lines in the log shows how many runs began and ended.
constexpr const char* kStartPlay = "start playGame {}";

class GameScreenTest : public ::testing::Test {
protected:
    // Checks both ends of the start: the state is still initializing right after the show, and
    // playing comes after 10 to 40 frames. The lower bound makes a run that skips the fade-in fail
    // as well.
    GameScreen& showAndPlay() {
        GameScreen& screen = s.show();
        EXPECT_EQ(screen.state(), GameScreen::STATE_INITIALIZING);
        EXPECT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_PLAYING; }, 40), 10)
            << "the run waits for the fade-in";
        return screen;
    }
    // The cast lets callers compare the size with plain int literals without mixing signed and
    // unsigned.
    int stops() const { return static_cast<int>(s.logged("stop playGame").size()); }
    // The frame after the tap lets the screen answer the shop's close before a test looks at it.
    void closeShop() {
        ASSERT_TRUE(ShopPopup::getInstance().isDisplayed());
        ASSERT_TRUE(s.ts.tap(*ShopPopup::getInstance().actionButton()));
        s.frames(1);
    }
    test::RunScene s;
};

TEST_F(GameScreenTest, AFreshRunStartsAtTheLevelStartWithTheHud) {
    GameScreen& screen = showAndPlay();
    EXPECT_EQ(s.count(kStartPlay), 1);
    EXPECT_TRUE(screen.controller()->isLooping());
    EXPECT_TRUE(test::TestStage::isShown(*screen.hud()));
    EXPECT_EQ(screen.hud()->distanceField()->text(), "0");
    EXPECT_EQ(screen.hud()->coinsShown(), s.store().getGoldAmount());
    // A newcomer's best is 0: the first milestone is checkpoint 1.
    auto* indicator = screen.hud()->mileStoneIndicator();
    // Fatal, because the following lines read through the pointer.
    ASSERT_TRUE(indicator->current());
    EXPECT_EQ(indicator->current()->type, MileStoneIndicator::TYPE_CHECK_POINT);
    EXPECT_EQ(indicator->current()->number, 1);
    EXPECT_EQ(indicator->milestones().size(), 9u);
    EXPECT_EQ(s.store().getNumGame(), 1);
    // The six layers are on screen behind the level.
    for (const char* layer : {"orvidBg01", "orvidBg02", "orvidBg03", "orvidBg04", "orvidBg05", "orvidBg06"}) {
        EXPECT_TRUE(s.ts.findByTexture(layer)) << layer;
    }
}

// Begins the run on payable checkpoint 1_1, whose arrival freezes the time and shows the offer.
// The offer stays through two failed tries and goes away with the purchase.
TEST_F(GameScreenTest, PayableCheckPointOfferPurchaseAndDeparture) {
    s.store().setSelectedPCPName(std::string("1_1"));
    GameScreen& screen = showAndPlay();
    ASSERT_GE(s.framesUntil([&] { return screen.isOfferShown(); }, 60), 0);
    EXPECT_EQ(screen.controller()->getCurrentPCP(), "1_1");
    // Time stays frozen while the hero is on the wheel, so the tries below cost no played time.
    EXPECT_TRUE(screen.controller()->isTimeFrozen());
    EXPECT_EQ(screen.checkPointButton()->priceField()->text(), "200");
    // The offer slides up on the game clock until its bottom meets the stage's.
    s.frames(40);
    const double h = Constants::STAGE_HEIGHT;
    EXPECT_NEAR(screen.checkPointButton()->y() + screen.checkPointButton()->height(), h, 0.5);

    // The price is 200, and the gold has to exceed it: 199 and 200 open the shop, 201 buys and
    // leaves 1. The buying row must stay last because the offer is gone after it.
    const struct {
        std::int32_t gold;
        bool bought;
    } cases[] = {{199, false}, {200, false}, {201, true}};
    for (const auto& c : cases) {
        s.setGold(c.gold);
        ASSERT_TRUE(s.ts.tap(*screen.checkPointButton())) << c.gold;
        EXPECT_EQ(s.store().isPCPActivated("1_1"), c.bought) << c.gold;
        if (!c.bought) {
            EXPECT_EQ(s.store().getGoldAmount(), c.gold) << "the shop opens instead";
            EXPECT_TRUE(ShopPopup::getInstance().isDisplayed()) << c.gold;
            // The HUD is hidden while the shop is open and comes back with its close.
            EXPECT_FALSE(screen.hud()->visible());
            closeShop();
            EXPECT_TRUE(screen.hud()->visible());
            EXPECT_TRUE(screen.isOfferShown()) << "the offer waits for the player's return";
        } else {
            EXPECT_EQ(s.store().getGoldAmount(), 1);
            EXPECT_EQ(screen.hud()->coinsShown(), 1);
            // Buying keeps the checkpoint selected, so it remains the chosen start.
            EXPECT_EQ(s.store().getSelectedPCPName(), std::optional<std::string>("1_1"));
            EXPECT_FALSE(screen.isOfferShown());
        }
    }
    // A tap on the stage: the hero leaves the wheel, the time goes on again.
    s.ts.tapAt(Constants::STAGE_WIDTH / 2.0, 120);
    // Leaving the wheel is what ends the freeze; from then on the current payable checkpoint reads
    // "0_0", the value for none.
    ASSERT_GE(s.framesUntil([&] { return !screen.controller()->isTimeFrozen(); }, 60), 0);
    EXPECT_EQ(screen.controller()->getCurrentPCP(), "0_0");
}

// Arrives once at a checkpoint without a stored value and once at one that has 5000. The first
// arrival must store something and the second must leave the 5000 alone.
TEST_F(GameScreenTest, CheckPointArrivalSelectsItAndStoresOnlyAFirstValue) {
    const struct {
        std::int32_t number;
        std::int32_t before;
        bool keeps;
    } cases[] = {{3, -1, false}, {4, 5000, true}};
    for (const auto& c : cases) {
        // The -1 row writes nothing and relies on the store's own state for a checkpoint not
        // reached yet. Mind the order of the arguments: the value comes first, the number second.
        if (c.before > 0) {
            s.store().saveCheckPointTime(c.before, c.number);
        }
        s.store().setSelectedCheckPointNumber(c.number);

        GameScreen& screen = showAndPlay();
        ASSERT_GE(s.framesUntil([&] { return screen.controller()->isTimeFrozen(); }, 60), 0);
        EXPECT_EQ(screen.controller()->getCurrentCheckPoint(), c.number);
        EXPECT_EQ(s.store().getSelectedCheckPointNumber(), c.number);
        EXPECT_EQ(s.store().getSelectedPCPName(), std::nullopt);
        if (c.keeps) {
            EXPECT_EQ(s.store().getCheckPointTime(c.number), c.before) << "reached before: its value stays";
        } else {
            // The exact value is not fixed by the test, but it has to be at least 1, since values
            // of 0 and below do not count as reached.
            EXPECT_GE(s.store().getCheckPointTime(c.number), 1) << "a first arrival stores a value";
        }
        // The milestones start on the checkpoint with nothing left to go.
        auto* indicator = screen.hud()->mileStoneIndicator();
        ASSERT_TRUE(indicator->current());
        EXPECT_EQ(indicator->current()->number, c.number);
        EXPECT_EQ(indicator->distanceField()->text(), "0 M");
        EXPECT_FALSE(screen.isOfferShown());
        // Both rows share one scene and one store, so the screen has to go before the next row
        // shows a new one.
        s.leave();
    }
}

// Separates two ways of standing still. The shop stops only the world's loop and undoes that
// itself, while a pause changes the state and lasts until resumeLevel().
TEST_F(GameScreenTest, TheHudShopStopsTheWorldAndABackKeyPauseStaysPaused) {
    GameScreen& screen = showAndPlay();
    auto* plus = screen.hud()->coinCounter()->plusButton();
    ASSERT_TRUE(s.ts.tap(*plus));
    s.frames(1);
    EXPECT_TRUE(ShopPopup::getInstance().isDisplayed());
    EXPECT_FALSE(screen.controller()->isLooping()) << "the world stands still";
    EXPECT_EQ(screen.state(), GameScreen::STATE_PLAYING);
    // juggler() is static, so the test compares two readings instead of expecting a fixed time.
    const double clock = GameScreen::juggler()->elapsedTime();
    s.frames(10);
    EXPECT_GT(GameScreen::juggler()->elapsedTime(), clock) << "the screen's clock goes on";
    closeShop();
    EXPECT_TRUE(screen.controller()->isLooping()) << "the shop's close resumes what it paused";

    // The back key while the shop is open: the pause it asks for outlives the shop's close.
    ASSERT_TRUE(s.ts.tap(*plus));
    s.frames(1);
    // Asks for the pause directly while the shop is still open, so two reasons to stand still
    // overlap.
    screen.pauseLevel();
    EXPECT_EQ(screen.state(), GameScreen::STATE_PAUSED);
    closeShop();
    EXPECT_EQ(screen.state(), GameScreen::STATE_PAUSED);
    // The shop's close must not restart the loop here, because the pause now owns the standstill.
    EXPECT_FALSE(screen.controller()->isLooping());
    screen.resumeLevel();
    ASSERT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_PLAYING; }, 60), 0);
    EXPECT_TRUE(screen.controller()->isLooping());
}

TEST_F(GameScreenTest, PauseDimsAndResumeWaitsForTheMenuToHide) {
    GameScreen& screen = showAndPlay();
    s.frames(5);
    screen.pauseLevel();
    EXPECT_EQ(screen.state(), GameScreen::STATE_PAUSED);
    EXPECT_FALSE(screen.hud()->visible());
    EXPECT_FALSE(screen.controller()->isLooping());
    // Both clocks are read after the pause began, so any later change means that something still
    // runs under the menu.
    const double clock = GameScreen::juggler()->elapsedTime();
    const auto played = screen.controller()->getPlayedTime();
    s.frames(30);
    // The dim has to reach its full value although the screen's clock does not move during these
    // 30 frames.
    EXPECT_NEAR(screen.pauseQuad()->alpha(), GameScreen::PAUSE_DIM, 1e-9);
    EXPECT_DOUBLE_EQ(GameScreen::juggler()->elapsedTime(), clock) << "the screen's clock stops";
    EXPECT_EQ(screen.controller()->getPlayedTime(), played);
    ASSERT_TRUE(test::TestStage::isShown(*screen.pauseMenu()));

    screen.resumeLevel();
    // framesUntil returns the number of frames it ran, which turns the wait into a measurement:
    // 0.5 s at 60 frames a second is 30.
    const int hidden = s.framesUntil([&] { return screen.state() == GameScreen::STATE_PLAYING; }, 60);
    EXPECT_NEAR(hidden, 30, 2) << "the menu reports hidden 0.5 s later";
    EXPECT_TRUE(screen.controller()->isLooping());
    EXPECT_TRUE(screen.hud()->visible());
    // The quad and the menu are taken off the display list, not just hidden.
    EXPECT_FALSE(screen.pauseQuad()->parent());
    EXPECT_FALSE(screen.pauseMenu()->parent());
    // Pausing and resuming stay within one run: one start and no stop.
    EXPECT_EQ(s.count(kStartPlay), 1);
    EXPECT_EQ(stops(), 0);
}

// Starting on checkpoint 9 reaches the congratulation without playing the level. The HUD and the
// jump on touch are switched off for it, so a touch there does not make the hero jump.
TEST_F(GameScreenTest, TheNinthCheckPointCongratulatesAndARestartTakesThePanelAway) {
    s.store().setSelectedCheckPointNumber(9);
    GameScreen& screen = showAndPlay();
    ASSERT_GE(s.framesUntil([&] { return screen.congratulationPanel() != nullptr; }, 60), 0);
    EXPECT_FALSE(screen.hud()->visible());
    EXPECT_FALSE(screen.controller()->isJumpOnTouch());
    auto* panel = screen.congratulationPanel();
    // The panel's lower edge, y + height, is still at the top of the stage or above it; 160 frames
    // later its middle is at the middle of the stage.
    EXPECT_LT(panel->y() + panel->height(), 1) << "it waits above the stage";
    s.frames(160);
    EXPECT_NEAR(panel->y() + panel->height() / 2, Constants::STAGE_HEIGHT / 2.0, 1);
    // A restart from the pause menu while the panel is up: the panel and its touch go with the old run.
    screen.pauseLevel();
    // The event type is written out as text, so it has to stay equal to the one the screen listens
    // for, or the wait below runs out.
    screen.pauseMenu()->dispatchEventWith("restartLevel");
    ASSERT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_PLAYING; }, 120), 0);
    // A null panel shows that the new run did not inherit it from the old one.
    EXPECT_EQ(screen.congratulationPanel(), nullptr);
    EXPECT_EQ(s.count(kStartPlay), 2);
    EXPECT_EQ(stops(), 1);
}

// Follows the touched panel to the end of the run. The exiting state covers the panel's way out
// here and leads to the end-of-run popup, not to the map.
TEST_F(GameScreenTest, TouchingTheCongratulationEndsTheRunOnce) {
    s.store().setSelectedCheckPointNumber(9);
    GameScreen& screen = showAndPlay();
    int maps = 0;
    // Counts map events only to prove that none is sent.
    s.main->addEventListener(Main::MAP_SCREEN, [&](fw::Event&) { ++maps; });
    ASSERT_GE(s.framesUntil([&] { return screen.congratulationPanel() != nullptr; }, 60), 0);
    s.frames(160);
    // The tap needs the panel at rest on the stage, which is why 160 frames run before it.
    ASSERT_TRUE(s.ts.tap(*screen.congratulationPanel()));
    EXPECT_EQ(screen.state(), GameScreen::STATE_EXITING);
    // Once risen away, the end of the run begins: the end-of-run popup comes down.
    ASSERT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_COMPLETE; }, 200), 0);
    ASSERT_GE(s.framesUntil([&] { return screen.endGamePopup()->visible(); }, 100), 0);
    s.frames(100);
    EXPECT_EQ(maps, 0);
    EXPECT_EQ(s.count(kStartPlay), 1);
    // The touch, the panel's exit and the popup together close the run a single time.
    EXPECT_EQ(stops(), 1);
    EXPECT_EQ(s.logged("logEvent gameComplete").size(), 1u);
}

// The death does bring up the revive offer; it is left untouched until its countdown ends. The
// replay on the popup then begins a second run from the same chosen checkpoint, and neither step
// costs gold.
TEST_F(GameScreenTest, ADeathWithoutARevivesOfferStartsTheNextRun) {
    s.store().setSelectedCheckPointNumber(2);
    GameScreen& screen = showAndPlay();
    const auto gold = s.store().getGoldAmount();
    screen.controller()->getHero()->dispatchEventWith(Player::STATUS_DEAD);
    s.frames(1);
    EXPECT_EQ(screen.state(), GameScreen::STATE_PLAYING) << "the revive offer comes first";
    // The offer's countdown runs out, the end-of-run popup comes, and its replay starts the next run.
    ASSERT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_COMPLETE; }, 300), 0);
    // The replay button shows only some time after the popup's state begins, and the 30 frames
    // below let it settle before the tap.
    ASSERT_GE(s.framesUntil([&] { return screen.endGamePopup()->replayButton()->visible(); }, 120), 0);
    s.frames(30);
    ASSERT_TRUE(s.ts.tap(*screen.endGamePopup()->replayButton()));
    EXPECT_EQ(screen.state(), GameScreen::STATE_RESTARTING);
    ASSERT_GE(s.framesUntil([&] { return screen.state() == GameScreen::STATE_PLAYING; }, 120), 0);
    EXPECT_EQ(s.store().getGoldAmount(), gold);
    EXPECT_EQ(s.store().getNumGame(), 2);
    EXPECT_EQ(screen.controller()->getZindoStart(), 100);
    // The hero is back at checkpoint 2, near x 3380, and not at the level start, where x is about
    // 100.
    EXPECT_NEAR(screen.controller()->getHero()->getPosition().x, 3380, 1) << "from the chosen checkpoint";
    // The second run is still open, so there is one stop fewer than there are starts.
    EXPECT_EQ(s.count(kStartPlay), 2);
    EXPECT_EQ(stops(), 1);
}

}  // namespace
}  // namespace zindo::orvid
