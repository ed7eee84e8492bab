/*
 * Plays sign-in, achievements, scores and the achievements view against the local game service and
 * checks the events that come back. The fixture gathers the events in one vector, so a test makes
 * a call, runs the driver for some milliseconds, then looks at the newest entry. Outcomes come
 * from a shared script, and one meant for a given call is queued before that call. The service and
 * its storage work on a scratch folder, so a second pair opened on the same folder shows what was
 * kept.
 */
#include "platform/services/LocalGameServices.h"

#include <gtest/gtest.h>

#include "platform/runtime/LocalStorage.h"
#include "support/LoopDriver.h"
#include "support/ScratchFolder.h"

namespace {

using zindo::test::LoopDriver;
using zindo::test::ScratchFolder;

class LocalGameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the service is built, so the section is there whenever the service reads it.
        // One achievement counts up to 10 steps; the other has none and is unlocked outright.
        script->setSection("games", {{"achievements",
                                      {{{"id", "ach_coin"}, {"incremental", true}, {"totalSteps", 10}},
                                       {{"id", "ach_checkpoint"}}}}});
        games = std::make_unique<fw::LocalGameServices>(driver.loop(), script, &storage);
        games->events.add([this](const fw::GameServiceEvent& e) { seen.push_back(e); });
    }
    std::string lastType() const { return seen.empty() ? "" : seen.back().type; }
    // The result points into the list passed in, so it holds only while that list is left alone: a
    // new event pushed to seen could move the storage under it. An unknown id gives a shared
    // static default instead of a dangling reference.
    const fw::Achievement& find(const std::vector<fw::Achievement>& list, const std::string& id) {
        for (const auto& a : list) {
            if (a.id == id) {
                return a;
            }
        }
        static fw::Achievement none;
        return none;
    }

    // Order matters here: dir must be built before storage, which takes its path. Destruction runs
    // backwards, so games goes before the script, loop and storage it was given.
    ScratchFolder dir;
    fw::LocalStorage storage{dir.path()};
    LoopDriver driver;
    std::shared_ptr<fw::ServiceScript> script = std::make_shared<fw::ServiceScript>();
    std::unique_ptr<fw::LocalGameServices> games;
    std::vector<fw::GameServiceEvent> seen;
};

TEST_F(LocalGameServicesTest, SignInOutcomes) {
    // Success comes last, so the two rows that expect nobody signed in start from a signed-out
    // service. Failure and Cancel share one event type.
    const std::pair<fw::ServiceOutcome, const char*> cases[] = {
        {fw::ServiceOutcome::Failure, fw::GameServiceEvent::kSignInFailed},
        {fw::ServiceOutcome::Cancel, fw::GameServiceEvent::kSignInFailed},
        {fw::ServiceOutcome::Success, fw::GameServiceEvent::kSignInSucceeded},
    };
    for (const auto& [outcome, expected] : cases) {
        seen.clear();
        script->once("games.signIn", outcome);
        games->signIn();
        EXPECT_TRUE(seen.empty());
        driver.run(200);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(lastType(), expected);
        EXPECT_EQ(games->isSignedIn(), outcome == fw::ServiceOutcome::Success);
    }
    script->once("games.signIn", fw::ServiceOutcome::Silence);
    seen.clear();
    games->signIn();
    driver.run(60000);
    EXPECT_TRUE(seen.empty());
}

TEST_F(LocalGameServicesTest, AchievementsMoveOnlyWhileSignedInAndAreKept) {
    games->incrementAchievement("ach_coin", 4);  // not signed in: dropped
    games->loadAchievements();
    driver.run(200);
    EXPECT_EQ(lastType(), fw::GameServiceEvent::kAchievementsLoadFailed);

    games->signIn();
    driver.run(200);
    games->incrementAchievement("ach_coin", 4);
    // 4 + 7 = 11 passes the total of 10, so the count stops at 10 and the achievement unlocks
    // without an explicit unlock call.
    games->incrementAchievement("ach_coin", 7);
    games->unlockAchievement("ach_checkpoint");
    games->loadAchievements();
    driver.run(200);
    ASSERT_EQ(lastType(), fw::GameServiceEvent::kAchievementsLoaded);
    const auto& coin = find(seen.back().achievements, "ach_coin");
    EXPECT_EQ(coin.currentSteps, 10);  // capped at its total
    EXPECT_TRUE(coin.unlocked);
    EXPECT_TRUE(find(seen.back().achievements, "ach_checkpoint").unlocked);

    // Opened while the first service and storage are still alive, so the state must have reached
    // the disk without waiting for either to close.
    fw::LocalStorage reopened(dir.path());
    fw::LocalGameServices restarted(driver.loop(), script, &reopened);
    EXPECT_TRUE(restarted.isSignedIn());
    EXPECT_TRUE(find(restarted.achievements(), "ach_checkpoint").unlocked);
}

TEST_F(LocalGameServicesTest, ViewsAndScores) {
    games->submitScore("level1_4", 12345);
    driver.run(200);
    EXPECT_EQ(lastType(), fw::GameServiceEvent::kScoreSubmitFailed);  // nobody signed in
    games->signIn();
    driver.run(200);
    games->submitScore("level1_4", 12345);
    driver.run(200);
    EXPECT_EQ(lastType(), fw::GameServiceEvent::kScoreSubmitted);
    // The same score was sent twice, but the list holds it once: the refused submission leaves no
    // trace.
    EXPECT_EQ(games->submittedScores("level1_4"), std::vector<std::int64_t>{12345});

    // The player signs out inside the achievements view: dismissed, and nobody is signed in any more.
    script->once("games.showAchievements", fw::ServiceOutcome::Success, 500, {{"signOut", true}});
    games->showAchievements();
    // 490 ms stops just short of the scripted 500 and the next 20 ms cross it, so the sign-out
    // takes effect with the dismissal and not at the call.
    driver.run(490);
    EXPECT_TRUE(games->isSignedIn());
    driver.run(20);
    EXPECT_EQ(lastType(), fw::GameServiceEvent::kAchievementsViewDismissed);
    EXPECT_FALSE(games->isSignedIn());
}

}  // namespace
