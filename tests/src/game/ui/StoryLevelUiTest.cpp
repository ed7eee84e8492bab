/*
 * Exercises the story mode's level recap, HUD, pause menu and completion popup through their
 * public calls. The recap, the menu and the popup run on a juggler that the tests advance by hand,
 * so a state is read just before and just after the moment it should change. Buttons are pressed
 * by dispatching a TRIGGERED event to them. The popup needs setData before startAnimation, and
 * several tests reuse one widget to show that a new result or a reset clears the previous state.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/runtime/HttpClient.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "ui/GamepadButton.h"
#include "utils/NumberFormatter.h"

namespace zindo::story {
namespace {

constexpr double kFrame = 1.0 / 60;

// Advances `clock` frame by frame for `seconds` (frames of 1/60 s, so thresholds are met to a frame).
void run(fw::Juggler& clock, double seconds) {
    // The small tolerance keeps rounding in the summed frames from adding an extra one. A duration
    // that is no whole number of frames is rounded up: 0.02 s runs two frames, about 0.033 s.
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
    // Declared first and so destroyed last, after the recap that was built on it.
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
    // Stops less than 0.1 s before the hold ends, so the 0.15 s run below must cross that end.
    run(clock, LevelRecap::DISPLAY_TIME - 0.1);
    EXPECT_EQ(released, 0);
    run(clock, 0.15);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(recap->visible()) << "the exit animation plays first";
    run(clock, LevelRecap::DISAPPEAR_TIME + 0.05);
    EXPECT_FALSE(recap->visible());
    EXPECT_FALSE(recap->dimLayer()->touchable()) << "play is free once the recap leaves";
    // Long enough for another whole hold, to show that the release is sent once only.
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
        // The loop below stops at the release, before the exit animation has run, so the shared
        // recap has to be put back before it is shown again.
        recap->reset();
        recap->show("LEVEL 1-1", 0, {});
        // Counts every frame, paused or not, while the recap's clock moves only in the unpaused
        // ones. The limit of 20 s ends the loop if no release comes; releasedAt then stays -1 and
        // the check fails.
        double wall = 0;
        double releasedAt = -1;
        bool paused = false;
        while (wall < 20 && releasedAt < 0) {
            // For a pause of 10 s at 2.0 the clock stands still while wall runs from 2 to 12, so
            // the release must come 10 s later than without a pause.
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
        // Three frames, 0.05 s, absorb the rounding of the pause's two ends and of the recap's own
        // times to whole frames.
        EXPECT_NEAR(releasedAt, expected, 3 * kFrame) << "pause at " << c.pauseAt;
    }
}

TEST_F(RecapTest, ATouchOnTheParentDismissesOnlyWhileActivated) {
    recap->show("LEVEL 1-1", 0, {});
    run(clock, 0.1);
    recap->isActivated = false;
    // Called directly in place of a touch. With isActivated false it must do nothing.
    recap->dismiss();
    EXPECT_EQ(released, 0);
    recap->isActivated = true;
    recap->dismiss();
    EXPECT_EQ(released, 1) << "a touch during the entrance dismisses at once";
    // Once the recap has been released, a further dismiss must not send a second release.
    recap->dismiss();
    EXPECT_EQ(released, 1);
}

TEST(RecapRows, TimesOfZeroShowDashesAndThePlayersRowIsSelected) {
    // Each pair is a time and a rank. The rank picks the icon: 0 the player's own, then 1 bronze,
    // 2 silver and 3 gold.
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
    // Eleven more after the first make 12, which takes the counter past one digit.
    for (int i = 0; i < 11; ++i) {
        hud.addCoins(1);
    }
    EXPECT_EQ(hud.collectedText(), "12");
    hud.updateTime(65000);
    // The text is kept and compared later instead of being spelled out, so the test does not
    // depend on the time format.
    const std::string shown = hud.timeText();
    hud.reset();
    EXPECT_EQ(hud.collectedText(), "0");
    EXPECT_NE(hud.timeText(), shown);

    hud.init(0);
    EXPECT_FALSE(hud.addCoins(1));
    EXPECT_EQ(hud.collectedText(), "0");
    // The earlier reset had changed the time text, so finding `shown` again at the end proves both
    // that this update took effect and that the second reset left it alone.
    hud.updateTime(65000);
    hud.reset();
    EXPECT_EQ(hud.timeText(), shown) << "reset of a level without coins changes nothing";
}

TEST(StoryPauseMenu, ResumeSendsOnceAndHiddenComesAfterTheSlide) {
    fw::Juggler clock;
    PauseMenu menu(clock);
    int resumed = 0;
    int hidden = 0;
    // The handler starts hiding the menu during the first press, so the second press reaches a
    // menu that is already leaving and must not send RESUME_LEVEL again.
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
    // HIDDEN must wait for the slide: it is still unsent 0.1 s before the end and has been sent
    // once shortly after.
    run(clock, PauseMenu::SLIDE_TIME - 0.1);
    EXPECT_EQ(hidden, 0);
    run(clock, 0.15);
    EXPECT_EQ(hidden, 1);
}

// The rows fit one rule. A best above 1500 is posted, even when the new time is lower: 20000 and
// 18000 post 20000. A best below 1500 gives way to the new time if that is above 1500: 1499 and
// 1700 post 1700. Otherwise nothing is posted, and a best of exactly 1500 never gives way, so 1500
// and 30000 post nothing.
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
    // The limits are inclusive: 3 of 9 lights the first star and 2 of 9 does not. A level with no
    // coins, 0 of 0, earns no star.
    const struct {
        int collected, total, stars;
    } cases[] = {{0, 9, 0}, {2, 9, 0}, {3, 9, 1}, {5, 9, 1}, {6, 9, 2}, {8, 9, 2}, {9, 9, 3}, {0, 0, 0}};
    fw::Juggler clock;
    // One popup serves all the rows, so setData has to clear what the row before left: 0 of 0
    // follows 9 of 9 and must start with the third star off.
    GameCompletePopup popup(clock);
    for (const auto& c : cases) {
        popup.setData(c.collected, c.total, 42000, 2, false);
        EXPECT_EQ(popup.numStarsShown, 0);
        EXPECT_EQ(popup.starTexture(3), "star_big_3_off");
        popup.startAnimation();
        // The extra 1.5 s lets the time count finish, since it starts only after the gauge.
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
    // The fourth value is the medal, where 0 means none, and the last one marks a record.
    popup.setData(1, 3, 5000, 0, true);
    popup.startAnimation();
    run(clock, 3);
    EXPECT_FALSE(popup.medalShown());
    EXPECT_TRUE(popup.recordShown());
    // No animation is started here: setData alone must hide the label.
    popup.setData(1, 3, 5000, 1, false);
    EXPECT_FALSE(popup.recordShown()) << "a new result hides the last one's label";
}

// Three stars bring the rays, the flash and the winning background; the next result starts from the losing
// one with every star off.
TEST(StoryCompletePopup, AllTheCoinsLightTheRaysAndTheNextResultStartsAgain) {
    fw::Juggler clock;
    GameCompletePopup popup(clock);
    popup.setData(6, 6, 30000, 3, false);
    EXPECT_FALSE(popup.sunraysShown());
    popup.startAnimation();
    // The two runs straddle the end of the gauge, 0.05 s before it and about as much after it.
    run(clock, GameCompletePopup::GAUGE_TIME - 0.05);
    EXPECT_FALSE(popup.sunraysShown()) << "the third star lights at the end of the gauge only";
    run(clock, 0.1);
    EXPECT_TRUE(popup.sunraysShown());
    EXPECT_TRUE(popup.flashShown());
    EXPECT_EQ(popup.backgroundTexture(), "bg_win");
    run(clock, 0.4);
    EXPECT_FALSE(popup.flashShown()) << "the flash fades out in 0.3 s";
    run(clock, 3);
    EXPECT_TRUE(popup.shareShown()) << "the share buttons come after the time count";

    popup.deactivate();
    // The checks below read the popup before any new animation, so it is setData and the
    // deactivate before it that must undo the winning look.
    popup.setData(1, 6, 30000, 1, false);
    EXPECT_FALSE(popup.sunraysShown());
    EXPECT_EQ(popup.backgroundTexture(), "bg_lose");
    EXPECT_FALSE(popup.shareShown());
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(popup.starTexture(n), "star_big_" + std::to_string(n) + "_off");
    }
}

TEST(StoryCompletePopup, ShareButtonsFollowTheDeviceLanguage) {
    const struct {
        const char* language;
        bool chinese;
    } cases[] = {{"zh-CN", true}, {"zh-TW", true}, {"zh", false}, {"fr", false}, {"", false}};
    // Only the two tags with a region count as Chinese; a bare "zh" and an empty language get the
    // other pair of buttons. The getter of a button that was not built returns null.
    for (const auto& c : cases) {
        fw::Juggler clock;
        // Collects the addresses instead of opening them. The popup gets only a pointer to it, so
        // it is declared first and outlives the popup.
        fw::RecordingUrlOpener opener;
        GameCompletePopup popup(clock, c.language, &opener);
        EXPECT_EQ(popup.weiboButton() != nullptr, c.chinese) << c.language;
        EXPECT_EQ(popup.facebookButton() != nullptr, !c.chinese) << c.language;
        EXPECT_EQ(popup.twitterButton() != nullptr, !c.chinese) << c.language;
        fw::Event press(fw::Event::TRIGGERED);
        if (c.chinese) {
            popup.weiboButton()->dispatchEvent(press);
            EXPECT_TRUE(opener.opened().empty()) << "the Chinese service's button does nothing";
        } else {
            popup.facebookButton()->dispatchEvent(press);
            popup.twitterButton()->dispatchEvent(press);
            // Stops the test on a wrong count because the next lines index both entries, which
            // follow the order of the presses.
            ASSERT_EQ(opener.opened().size(), 2u);
            EXPECT_NE(opener.opened()[0].find("/dialog/feed?app_id="), std::string::npos);
            EXPECT_NE(opener.opened()[1].find("/intent/tweet?url="), std::string::npos);
        }
    }
}

// The share texts go into the addresses percent-encoded, with the time and the level filled in; a text that
// carries '&' or '#' cannot add a field of its own.
TEST(StoryCompletePopup, ShareAddressesEncodeTheirTexts) {
    // In the first text {0} stands for the time and {1} for the level.
    const GameCompletePopup::ShareTexts texts{"I made {0} on {1}!", "New record & more", "Beat me #now"};
    const std::string feed = GameCompletePopup::feedDialogUrl(texts, 65430, "2-7");
    const std::string tweet = GameCompletePopup::tweetIntentUrl(texts, 65430, "2-7");
    const std::string shown = NumberFormatter::beautifyTime(65430);
    const std::string caption = fw::HttpClient::percentEncode("I made " + shown + " on 2-7!");
    // Matching up to the next field's name shows that the caption ends where it should, with
    // nothing of it spilling into another field.
    EXPECT_NE(feed.find("&caption=" + caption + "&link="), std::string::npos) << feed;
    EXPECT_NE(feed.find("&name=New%20record%20%26%20more&"), std::string::npos) << feed;
    EXPECT_NE(feed.find("&description=Beat%20me%20%23now&picture="), std::string::npos) << feed;
    EXPECT_EQ(feed.find(' '), std::string::npos);
    // The text must be the last field: its position equals the address's length minus its own. The
    // hashtag is added after the caption and encoded with it, so its '#' does not start a
    // fragment.
    EXPECT_EQ(tweet.find("&text=" + fw::HttpClient::percentEncode("I made " + shown + " on 2-7! #zindohop")),
              tweet.size() - std::string("&text=").size() -
                  fw::HttpClient::percentEncode("I made " + shown + " on 2-7! #zindohop").size())
        << tweet;
    // A single '&' joins the two fields, so one left raw in the text would raise this count.
    EXPECT_EQ(std::count(tweet.begin(), tweet.end(), '&'), 1) << "two fields only";
}

}  // namespace
}  // namespace zindo::story
