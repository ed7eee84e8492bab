#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/GameCompletePopup.h"
#include "game/ui/GameHUD.h"
#include "game/ui/LevelRecap.h"
#include "game/ui/PauseMenu.h"
#include "platform/core/Event.h"
#include "platform/core/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "ui/GamepadButton.h"

namespace zindo::story {
namespace {

constexpr double kFrame = 1.0 / 60;

// Advances `clock` frame by frame for `seconds` (frames of 1/60 s, so thresholds are met to a frame).
void run(fw::Juggler& clock, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) {
        clock.advanceTime(kFrame);
    }
}

// A recap on a parent sprite, run on its own clock, with the count of its releases.
class RecapTest : public ::testing::Test {
protected:
    void SetUp() override {
        recap = std::make_shared<LevelRecap>(clock);
        parent->addChild(recap);
        recap->readyToBeRealeased->add(fw::ListenerKey(this, "count"), [this] { ++released; });
    }
    fw::Juggler clock;
    std::shared_ptr<fw::Sprite> parent = std::make_shared<fw::Sprite>();
    std::shared_ptr<LevelRecap> recap;
    int released = 0;
};

TEST_F(RecapTest, LeavesAfterItsEntranceAndThreeSecondsThenHides) {
    recap->show("LEVEL 1-2", 2, {});
    EXPECT_TRUE(recap->visible());
    run(clock, LevelRecap::START_TIME + 0.02);
    EXPECT_TRUE(recap->isHolding());
    run(clock, LevelRecap::DISPLAY_TIME - 0.1);
    EXPECT_EQ(released, 0);
    run(clock, 0.15);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(recap->visible()) << "the exit animation plays first";
    run(clock, LevelRecap::DISAPPEAR_TIME + 0.05);
    EXPECT_FALSE(recap->visible());
    EXPECT_FALSE(recap->dimLayer()->touchable()) << "play is free once the recap leaves";
    run(clock, 5);
    EXPECT_EQ(released, 1);
}

// The level screen stops the recap's clock while paused and sets isActivated false: the recap waits the rest
// of its hold after the resume, whenever the pause came.
TEST_F(RecapTest, APauseFreezesTheHoldWhereverItComes) {
    const struct {
        double pauseAt;   // seconds after show()
        double pauseFor;  // seconds of pause
    } cases[] = {{0.1, 2.0}, {0.5, 1.0}, {2.0, 10.0}, {3.3, 0.5}};
    for (const auto& c : cases) {
        released = 0;
        recap->reset();
        recap->show("LEVEL 1-1", 0, {});
        double wall = 0;
        double releasedAt = -1;
        bool paused = false;
        while (wall < 20 && releasedAt < 0) {
            paused = wall >= c.pauseAt && wall < c.pauseAt + c.pauseFor;
            recap->isActivated = !paused;
            if (!paused) {
                clock.advanceTime(kFrame);
            }
            wall += kFrame;
            if (released > 0) {
                releasedAt = wall;
            }
        }
        const double expected = LevelRecap::START_TIME + LevelRecap::DISPLAY_TIME + c.pauseFor;
        EXPECT_NEAR(releasedAt, expected, 3 * kFrame) << "pause at " << c.pauseAt;
    }
}

TEST_F(RecapTest, ATouchOnTheParentDismissesOnlyWhileActivated) {
    recap->show("LEVEL 1-1", 0, {});
    run(clock, 0.1);
    recap->isActivated = false;
    recap->dismiss();
    EXPECT_EQ(released, 0);
    recap->isActivated = true;
    recap->dismiss();
    EXPECT_EQ(released, 1) << "a touch during the entrance dismisses at once";
    recap->dismiss();
    EXPECT_EQ(released, 1);
}

TEST(RecapRows, TimesOfZeroShowDashesAndThePlayersRowIsSelected) {
    const auto rows = LevelRecap::rowsFor({{0, 0}, {60000, 1}, {45500, 2}, {30000, 3}});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, "--:--");
    EXPECT_EQ(rows[0].icon, "chronoZindo");
    EXPECT_TRUE(rows[0].selected);
    EXPECT_EQ(rows[1].icon, "chronoBronze");
    EXPECT_EQ(rows[2].icon, "chronoSilver");
    EXPECT_EQ(rows[3].icon, "chronoGold");
    EXPECT_NE(rows[3].label, "--:--");
    EXPECT_FALSE(rows[3].selected);
}

TEST(StoryHUD, CountsCoinsAndRefusesCoinsOnALevelWithoutAny) {
    GameHUD hud;
    hud.init(25);
    EXPECT_EQ(hud.collectedText(), "0");
    EXPECT_EQ(hud.totalText(), "/25");
    EXPECT_TRUE(hud.addCoins(1));
    for (int i = 0; i < 11; ++i) {
        hud.addCoins(1);
    }
    EXPECT_EQ(hud.collectedText(), "12");
    hud.updateTime(65000);
    const std::string shown = hud.timeText();
    hud.reset();
    EXPECT_EQ(hud.collectedText(), "0");
    EXPECT_NE(hud.timeText(), shown);

    hud.init(0);
    EXPECT_FALSE(hud.addCoins(1));
    EXPECT_EQ(hud.collectedText(), "0");
    hud.updateTime(65000);
    hud.reset();
    EXPECT_EQ(hud.timeText(), shown) << "reset of a level without coins changes nothing";
}

TEST(StoryPauseMenu, ResumeSendsOnceAndHiddenComesAfterTheSlide) {
    fw::Juggler clock;
    PauseMenu menu(clock);
    int resumed = 0;
    int hidden = 0;
    menu.addEventListener(PauseMenu::RESUME_LEVEL, fw::ListenerKey(&resumed, "r"), [&](fw::Event&) {
        ++resumed;
        menu.hidePauseMenu();
    });
    menu.addEventListener(PauseMenu::HIDDEN, fw::ListenerKey(&hidden, "h"), [&](fw::Event&) { ++hidden; });
    menu.show();
    run(clock, PauseMenu::SLIDE_TIME);
    EXPECT_DOUBLE_EQ(menu.panel()->x(), 0);
    fw::Event press(fw::Event::TRIGGERED);
    menu.resumeButton()->dispatchEvent(press);
    menu.resumeButton()->dispatchEvent(press);
    EXPECT_EQ(resumed, 1);
    run(clock, PauseMenu::SLIDE_TIME - 0.1);
    EXPECT_EQ(hidden, 0);
    run(clock, 0.15);
    EXPECT_EQ(hidden, 1);
}

TEST(StoryCompletePopup, LeaderboardPostRuleAroundFifteenHundredMilliseconds) {
    const struct {
        std::int64_t best, time;
        std::optional<std::int64_t> posted;
    } cases[] = {
        {1500, 1500, std::nullopt}, {1501, 1501, 1501},          {20000, 18000, 20000},
        {0, 18000, 18000},          {1499, 1700, 1700},          {1499, 1500, std::nullopt},
        {1000, 900, std::nullopt},  {1500, 30000, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameCompletePopup::leaderboardTime(c.best, c.time), c.posted) << c.best << " / " << c.time;
    }
}

// The gauge runs on the popup's clock and lights the stars at one third, two thirds and all the coins.
TEST(StoryCompletePopup, GaugeLightsTheStarsOfTheCollectedShare) {
    const struct {
        int collected, total, stars;
    } cases[] = {{0, 9, 0}, {2, 9, 0}, {3, 9, 1}, {5, 9, 1}, {6, 9, 2}, {8, 9, 2}, {9, 9, 3}, {0, 0, 0}};
    fw::Juggler clock;
    GameCompletePopup popup(clock);
    for (const auto& c : cases) {
        popup.setData(c.collected, c.total, 42000, 2, false);
        EXPECT_EQ(popup.numStarsShown, 0);
        EXPECT_EQ(popup.starTexture(3), "star_big_3_off");
        popup.startAnimation();
        run(clock, GameCompletePopup::GAUGE_TIME + 1.5);
        EXPECT_EQ(popup.numStarsShown, c.stars) << c.collected << "/" << c.total;
        EXPECT_EQ(popup.collectedText(), std::to_string(c.collected));
        EXPECT_EQ(popup.totalText(), "/" + std::to_string(c.total));
        EXPECT_EQ(popup.timeForTween, 42000) << "the time count follows the gauge";
        EXPECT_TRUE(popup.medalShown());
        EXPECT_EQ(popup.starTexture(3), c.stars == 3 ? "star_big_3_on" : "star_big_3_off");
    }
}

TEST(StoryCompletePopup, NoMedalNoIconAndARecordShowsItsLabel) {
    fw::Juggler clock;
    GameCompletePopup popup(clock);
    popup.setData(1, 3, 5000, 0, true);
    popup.startAnimation();
    run(clock, 3);
    EXPECT_FALSE(popup.medalShown());
    EXPECT_TRUE(popup.recordShown());
    popup.setData(1, 3, 5000, 1, false);
    EXPECT_FALSE(popup.recordShown()) << "a new result hides the last one's label";
}

}  // namespace
}  // namespace zindo::story
