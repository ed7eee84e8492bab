/*
 * Tests the leaderboard path at two levels: LeaderboardManager with a handler that logs its calls,
 * and LBGoogleGamesHandler against controlled game services and recorded dialogs. A display
 * request goes from the key check, through a sign-in by PlayGamesManager when needed, to the
 * leaderboard view or to an alert, while a time is posted at once or dropped. The tests compare
 * the ordered call logs, so a wrong order fails as well as a missing call. Both managers are
 * shared instances and are reset around each test that uses them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "achievement/AchievementManager.h"
#include "debug/Debug.h"
#include "leaderboard/LBGoogleGamesHandler.h"
#include "leaderboard/LeaderboardManager.h"
#include "services/PlayGamesManager.h"
#include "support/services/ControlledGameServices.h"
#include "support/services/RecordingDialogs.h"

namespace zindo {
namespace {

using testing::ControlledGameServices;
using testing::RecordingDialogs;

// A back end that writes what it is asked.
class RecordingHandler : public ILeaderboardHandler {
public:
    // Keeps a reference to the caller's log, so the log must outlive the handler. The name starts
    // each line, which tells two handlers apart in one log.
    explicit RecordingHandler(std::vector<std::string>& log, std::string name = "recording")
        : log_(log), name_(std::move(name)) {}
    void init() override { log_.push_back(name_ + " init"); }
    void postNewTime(std::int32_t time, const std::string& key) override {
        log_.push_back(name_ + " post " + std::to_string(time) + " " + key);
    }
    void displayLeaderboardByID(const std::string& key) override {
        log_.push_back(name_ + " display " + key);
    }
    // The manager puts this text at the end of its refusal message, as in ":first".
    std::string describe() const override { return name_; }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class LeaderboardManagerTest : public ::testing::Test {
protected:
    void SetUp() override { LeaderboardManager::getInstance().reset(); }
    // Lets go of the handler while `log` still exists, since a RecordingHandler refers to it.
    void TearDown() override { LeaderboardManager::getInstance().reset(); }
    std::vector<std::string> log;
};

TEST_F(LeaderboardManagerTest, NothingHappensBeforeAHandlerIsSet) {
    auto& manager = LeaderboardManager::getInstance();
    EXPECT_FALSE(manager.hasHandler());
    // Without a handler both calls do nothing quietly; they are not treated as misuse.
    EXPECT_NO_THROW(manager.displayLeaderboard("level1_1"));
    EXPECT_NO_THROW(manager.postLeaderboardTime(2000, "level1_1"));
}

TEST_F(LeaderboardManagerTest, ForwardsToItsOneHandlerAndRefusesASecond) {
    auto& manager = LeaderboardManager::getInstance();
    manager.addHandler(std::make_shared<RecordingHandler>(log, "first"));
    EXPECT_TRUE(manager.hasHandler());
    try {
        manager.addHandler(std::make_shared<RecordingHandler>(log, "second"));
        ADD_FAILURE() << "a second handler must be refused";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Theres is already one leaderboardHandler defined  :first");
    }
    manager.postLeaderboardTime(1834, "level2_IV");
    manager.displayLeaderboard("level5_V");
    // "first init" shows that addHandler() initialises the handler itself. No "second init"
    // appears, so the refusal comes before the newcomer is touched, and the first handler goes on
    // receiving calls.
    EXPECT_EQ(
        log, (std::vector<std::string>{"first init", "first post 1834 level2_IV", "first display level5_V"}));
}

class LBGoogleGamesHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset clears what an earlier test left. The services are then set before init(),
        // which depends on whether they are supported.
        PlayGamesManager::getInstance().reset();
        PlayGamesManager::getInstance().setGameServices(&games);
        PlayGamesManager::getInstance().init();
        // Swapped in after the manager is initialised, so lines from that set-up stay out of
        // `traces`. The former sink is kept for TearDown().
        previousSink_ = Debug::setSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // The test's sink writes into `traces` through `this`, so it must be replaced before the
        // fixture goes.
        Debug::setSink(previousSink_);
        handler.reset();
        PlayGamesManager::getInstance().reset();
    }
    // Builds and initialises a handler, also keeping it in the fixture so that a test can drop it
    // by resetting `handler`. The given settings are copied into the lookup.
    std::shared_ptr<LBGoogleGamesHandler> make(std::map<std::string, std::string> settings = {}) {
        LBGoogleGamesHandler::Environment env;
        env.games = &games;
        env.dialogs = &dialogs;
        env.achievements = &achievements;
        env.text = [](const std::string& key) { return "text of " + key; };
        env.setting = [settings](const std::string& role) {
            auto it = settings.find(role);
            // An unknown role gives an empty string, on which the handler falls back to the level
            // key as the board id.
            return it == settings.end() ? std::string() : it->second;
        };
        handler = std::make_shared<LBGoogleGamesHandler>(env);
        handler->init();
        return handler;
    }

    ControlledGameServices games;
    RecordingDialogs dialogs;
    AchievementManager achievements;
    std::shared_ptr<LBGoogleGamesHandler> handler;
    std::vector<std::string> traces;
    Debug::Sink previousSink_;
};

TEST_F(LBGoogleGamesHandlerTest, TheTableHoldsTheLevelsOfEveryWorldInOrder) {
    const auto& keys = LBGoogleGamesHandler::levelKeys();
    // The sum fits 15 keys for the first world and 25 for each of the four others: level2_1 stands
    // at index 15 and level2_V at 39.
    EXPECT_EQ(keys.size(), 115u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 115u) << "a key is listed twice";
    // In this world a Roman-numbered level follows each group of four, giving 12 + 3 = 15 keys.
    const std::vector<std::string> firstWorld(keys.begin(), keys.begin() + 15);
    EXPECT_EQ(firstWorld,
              (std::vector<std::string>{"level1_1", "level1_2", "level1_3", "level1_4", "level1_I",
                                        "level1_5", "level1_6", "level1_7", "level1_8", "level1_II",
                                        "level1_9", "level1_10", "level1_11", "level1_12", "level1_III"}));
    EXPECT_EQ(keys[15], "level2_1");
    EXPECT_EQ(keys[19], "level2_I");
    EXPECT_EQ(keys[39], "level2_V");
    EXPECT_EQ(keys.back(), "level5_V");

    make();
    struct Case {
        const char* key;
        bool listed;
    };
    // The refused keys are near misses: a number just past a world's end, a world below or above
    // the range, other letter case, a trailing space. Keys must match exactly.
    for (const Case& c :
         {Case{"level2_IV", true}, Case{"level5_V", true}, Case{"level3_20", true}, Case{"level1_IV", false},
          Case{"level1_13", false}, Case{"level2_21", false}, Case{"level6_1", false},
          Case{"level0_1", false}, Case{"", false}, Case{"LEVEL1_1", false}, Case{"level1_1 ", false}}) {
        SCOPED_TRACE(c.key);
        traces.clear();
        EXPECT_EQ(handler->leaderboardId(c.key).has_value(), c.listed);
        if (c.listed) {
            EXPECT_TRUE(traces.empty());
        } else {
            EXPECT_EQ(traces,
                      (std::vector<std::string>{std::string("Error on the leaderboardname : ") + c.key}));
        }
    }
}

TEST_F(LBGoogleGamesHandlerTest, IdsComeFromTheSettingsOrElseTheKey) {
    // The role asked for is "LEADERBOARD_" followed by the key. level3_I has no setting, so its
    // own key is the id.
    make({{"LEADERBOARD_level3_II", "CgkI-board-42"}});
    EXPECT_EQ(handler->leaderboardId("level3_II"), "CgkI-board-42");
    EXPECT_EQ(handler->leaderboardId("level3_I"), "level3_I");
}

TEST_F(LBGoogleGamesHandlerTest, ATimeIsPostedOnlyWhileSignedIn) {
    make({{"LEADERBOARD_level1_4", "board-1-4"}});
    games.signedIn = false;
    // Dropped, not kept for later: after the sign-in below, the log holds a single submission.
    handler->postNewTime(2345, "level1_4");
    EXPECT_TRUE(games.calls.empty()) << "no submission and no sign-in while signed out";
    games.signedIn = true;
    handler->postNewTime(2345, "level1_4");
    handler->postNewTime(2345, "level1_13");  // not a level: skipped
    EXPECT_EQ(games.calls, (std::vector<std::string>{"submit board-1-4 2345"}));
}

TEST_F(LBGoogleGamesHandlerTest, DisplaySignsInFirstThenGivesTheAchievementsTheirHandlerThenShows) {
    make();
    games.signedIn = false;
    // Starts the sign-in and returns; the view has to wait for the answer.
    handler->displayLeaderboardByID("level4_III");
    EXPECT_EQ(games.calls, (std::vector<std::string>{"signIn"}));
    games.answerSignIn(true);
    // The story achievements' handler starts by loading; the view of the same key opens.
    EXPECT_EQ(games.calls,
              (std::vector<std::string>{"signIn", "loadAchievements", "showLeaderboard level4_III"}));
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(LBGoogleGamesHandlerTest, DisplayWhileSignedInShowsAtOnce) {
    make();
    games.signedIn = true;
    handler->displayLeaderboardByID("level1_I");
    // Neither a sign-in nor a load of achievements appears, since that work belongs to the sign-in
    // answer.
    EXPECT_EQ(games.calls, (std::vector<std::string>{"showLeaderboard level1_I"}));
}

TEST_F(LBGoogleGamesHandlerTest, AFailedSignInShowsTheAlertAndTheNextRequestTriesAgain) {
    make();
    games.signedIn = false;
    handler->displayLeaderboardByID("level2_3");
    games.answerSignIn(false);
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].title, "");
    EXPECT_EQ(dialogs.alerts[0].message, "text of SERVER_CONNECTION_FAILED");
    EXPECT_EQ(games.count("showLeaderboard level2_3"), 0);
    // The failed attempt must leave the manager ready to sign in again, so this call brings the
    // count to 2.
    handler->displayLeaderboardByID("level2_3");
    EXPECT_EQ(games.count("signIn"), 2);
}

TEST_F(LBGoogleGamesHandlerTest, AnUnknownKeyStartsNoSignIn) {
    make();
    games.signedIn = false;
    // The key is checked before the sign-in, so the player is not asked to sign in for a board
    // that does not exist.
    handler->displayLeaderboardByID("level1_IV");
    EXPECT_TRUE(games.calls.empty());
    EXPECT_EQ(traces, (std::vector<std::string>{"Error on the leaderboardname : level1_IV"}));
}

TEST_F(LBGoogleGamesHandlerTest, ASignInAnswerAfterTheHandlerIsGoneIsDropped) {
    make();
    games.signedIn = false;
    handler->displayLeaderboardByID("level1_1");
    // The handler is dropped while its sign-in is unanswered. The answer then finds nobody
    // waiting: neither the achievements load nor the view follows.
    handler.reset();
    games.answerSignIn(true);
    EXPECT_EQ(games.calls, (std::vector<std::string>{"signIn"}));
}

TEST_F(LBGoogleGamesHandlerTest, WithoutTheGameServiceTheRequestEndsInTheAlert) {
    // SetUp() has already connected a supported service, so the manager is reset and initialised
    // again after `supported` is turned off.
    PlayGamesManager::getInstance().reset();
    games.supported = false;
    PlayGamesManager::getInstance().setGameServices(&games);
    PlayGamesManager::getInstance().init();
    make();
    handler->displayLeaderboardByID("level1_1");
    // The alert comes within the call itself, with no answer needed from the service.
    EXPECT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_TRUE(games.calls.empty());
}

}  // namespace
}  // namespace zindo
