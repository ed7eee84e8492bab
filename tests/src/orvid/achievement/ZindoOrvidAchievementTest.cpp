/*
 * Drives the achievement manager over a data manager that saves into a scratch folder, with a
 * scripted game service that records the calls reaching it as lines of text. Progress comes in two
 * kinds: counted amounts, such as coins, are held back until a force call sends them as one
 * increment, while absolute checks, such as upgrades, work out their total from the saved data.
 * Nothing reaches the service until a back end has been attached and its load answered. So a test
 * attaches, makes progress, and compares the recorded lines, order included.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "achievement/PlayCenterHandler.h"
#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/data/ZindoDataManager.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ScratchFolder.h"
#include "support/progress/ScriptedGameServices.h"

namespace zindo::orvid {
namespace {

using Calls = std::vector<std::string>;

class ZindoOrvidAchievementTest : public ::testing::Test {
protected:
    // The data manager comes first because the achievements keep working from it, and it is then
    // given a plain pointer back to them. The two refer to each other, so a test that destroys the
    // achievements early has to clear that pointer itself.
    void SetUp() override {
        data = std::make_unique<ZindoDataManager>(std::make_shared<fw::LocalStorage>(dir.path()), clock);
        data->regenerateLocalState();
        achievements = std::make_unique<ZindoOrvidAchievement>(
            *data, std::map<std::string, std::string>{{"coin", "ID_COIN"},
                                                      {"diamond", "ID_DIAMOND"},
                                                      {"upgrade", "ID_UPGRADE"},
                                                      {"checkpoint", "ID_CP"},
                                                      {"friends", "ID_FRIENDS"}});
        data->setAchievements(achievements.get());
    }
    // Attaches a back end and answers its load with `state`.
    void attach(const std::vector<fw::Achievement>& state = {}) {
        // The order matters: adding the handler starts its load, and the answer on the next line
        // is what makes it active.
        achievements->addAchievementHandler(std::make_shared<PlayCenterHandler>(*services));
        services->answerLoad(state);
    }
    // Adds the coins one by one, so a threshold is crossed between two increments and not jumped
    // over in one large step.
    void collectCoins(int n) {
        for (int i = 0; i < n; ++i) {
            achievements->incrementAchievementValue(ZindoOrvidAchievement::COIN, 1);
        }
    }

    // Members die in reverse order, so the achievements go before the data manager they refer to,
    // and the folder goes last.
    zindo::test::ScratchFolder dir;
    fw::ManualTimeSource clock{1766700000000};
    std::shared_ptr<zindo::testing::ScriptedGameServices> services =
        std::make_shared<zindo::testing::ScriptedGameServices>();
    std::unique_ptr<ZindoDataManager> data;
    std::unique_ptr<ZindoOrvidAchievement> achievements;
};

// Forty single coins are held back and leave as one increment of 40. The second force call finds
// nothing held, so it adds no line.
TEST_F(ZindoOrvidAchievementTest, CoinsOfARunAreSentAsOneIncrementAtItsEnd) {
    attach();
    collectCoins(40);
    EXPECT_TRUE(services->calls.empty()) << "counting costs no call to the service";
    achievements->forceAchievementIncrement(ZindoOrvidAchievement::COIN);
    achievements->forceAchievementIncrement(ZindoOrvidAchievement::COIN);
    EXPECT_EQ(services->calls, Calls{"increment ID_COIN 40"});
    EXPECT_EQ(achievements->getCurrentValue("coin"), 40);
}

// The load reports 990 steps, and 10 coins bring the count to 1000. The force call sends those 10
// steps but no unlock; the unlock follows from the next coin counted. The coins after it send
// nothing, so neither a second unlock nor an increment appears.
TEST_F(ZindoOrvidAchievementTest, ReachedThresholdUnlocksAtTheNextCoinOnce) {
    attach({{"ID_COIN", false, true, 990}});
    collectCoins(10);
    achievements->forceAchievementIncrement(ZindoOrvidAchievement::COIN);
    EXPECT_EQ(services->calls, Calls{"increment ID_COIN 10"});
    collectCoins(3);
    achievements->forceAchievementIncrement(ZindoOrvidAchievement::COIN);
    EXPECT_EQ(services->calls, (Calls{"increment ID_COIN 10", "unlock ID_COIN"}));
    EXPECT_TRUE(achievements->isUnlocked("coin"));
}

// Counted progress made without a back end is dropped, whereas absolute progress can be worked out
// again from the saved data once a back end is ready. That is why the upgrade, checkpoint and
// friends lines appear after the load and the coins do not.
TEST_F(ZindoOrvidAchievementTest, ProgressBeforeABackEndIsLostButAbsoluteChecksRunAtReady) {
    collectCoins(25);
    data->savePCP("2a");  // bought while no back end is active
    // Magnet level 2 and diamond level 1 add up to the 3 steps sent for the upgrade.
    data->setMagnetLevel(2);
    data->setDiamondLevel(1);
    data->saveCheckPointTime(3000, 1);
    achievements->checkFriendsAchievement();
    EXPECT_FALSE(achievements->hasHandler());

    achievements->addAchievementHandler(std::make_shared<PlayCenterHandler>(*services));
    EXPECT_FALSE(achievements->hasHandler()) << "ready only once the load answers";
    services->answerLoad({});
    EXPECT_TRUE(achievements->hasHandler());
    // In order: upgrade, payable checkpoint, friends.
    EXPECT_EQ(services->calls, (Calls{"increment ID_UPGRADE 3", "unlock ID_CP", "increment ID_FRIENDS 1"}));
    achievements->forceAchievementIncrement(ZindoOrvidAchievement::COIN);
    EXPECT_EQ(services->calls.size(), 3u) << "the 25 coins never counted";
}

// The upgrade total is the sum of both levels: 5 + 4 sends 9 steps, and 5 + 5 reaches 10, which
// sends the unlock in place of a last increment. The friends total grows with each saved
// checkpoint time, and the third one unlocks. The two repeated checks at the end send nothing.
TEST_F(ZindoOrvidAchievementTest, AbsoluteProgressUnlocksAtTheThreshold) {
    attach();
    data->setDiamondLevel(5);
    data->setMagnetLevel(4);
    // With true the progress goes out at once; without the argument, as in the next test, it is
    // held back until forced.
    achievements->checkUpgradeAchievement(true);
    data->setMagnetLevel(5);
    achievements->checkUpgradeAchievement(true);
    for (int n = 1; n <= 3; ++n) {
        data->saveCheckPointTime(1000 * n, n);
        achievements->checkFriendsAchievement();
    }
    achievements->checkFriendsAchievement();
    achievements->checkUpgradeAchievement(true);
    EXPECT_EQ(services->calls, (Calls{"increment ID_UPGRADE 9", "unlock ID_UPGRADE", "increment ID_FRIENDS 1",
                                      "increment ID_FRIENDS 1", "unlock ID_FRIENDS"}));
}

// The held amount is the saved total less the steps already loaded. Magnet 3 less 2 loaded steps
// holds 1; adding diamond 2 makes the total 5 and holds 3. The new amount replaces the old, since
// adding them up would give 4 and count one step twice.
TEST_F(ZindoOrvidAchievementTest, UnsentAbsoluteProgressReplacesTheHeldBackAmount) {
    attach({{"ID_UPGRADE", false, true, 2}});
    data->setMagnetLevel(3);
    achievements->checkUpgradeAchievement();
    EXPECT_EQ(achievements->getSleepingIncrement("upgrade"), 1);
    data->setDiamondLevel(2);
    achievements->checkUpgradeAchievement();
    EXPECT_EQ(achievements->getSleepingIncrement("upgrade"), 3);
    achievements->forceAchievementIncrement(ZindoOrvidAchievement::UPGRADE);
    EXPECT_EQ(services->calls, Calls{"increment ID_UPGRADE 3"});
}

TEST_F(ZindoOrvidAchievementTest, LoadedStateIsRespected) {
    // An unlocked diamond takes no more progress. The incremental coin entry is judged by its 1000
    // steps instead of its unlocked flag, so the next coin sends the unlock again. An id that
    // matches no configured achievement is passed over.
    attach({{"ID_DIAMOND", true, false, 0}, {"ID_COIN", true, true, 1000}, {"UNKNOWN", true, false, 0}});
    EXPECT_TRUE(achievements->isUnlocked("diamond"));
    EXPECT_FALSE(achievements->isUnlocked("coin")) << "an incremental one loads its steps";
    achievements->incrementAchievementValue(ZindoOrvidAchievement::DIAMOND, 1);
    achievements->forceAchievementIncrement(ZindoOrvidAchievement::DIAMOND);
    collectCoins(2);
    EXPECT_EQ(services->calls, Calls{"unlock ID_COIN"});
    EXPECT_TRUE(achievements->isUnlocked("coin"));
}

TEST_F(ZindoOrvidAchievementTest, BackEndAttachRules) {
    // A failed load leaves no back end, so a later attach adds another.
    achievements->addAchievementHandler(std::make_shared<PlayCenterHandler>(*services));
    services->failLoad();
    EXPECT_FALSE(achievements->hasHandler());
    attach();
    EXPECT_TRUE(achievements->hasHandler());
    // Once one is active, another attach is ignored: it does not even load.
    const int loads = services->loads;
    achievements->addAchievementHandler(std::make_shared<PlayCenterHandler>(*services));
    EXPECT_EQ(services->loads, loads);
    achievements->displayAchievementList();
    EXPECT_EQ(services->calls, Calls{"show"});
}

TEST_F(ZindoOrvidAchievementTest, SignedOutServiceReceivesNothingWhileTheManagerCounts) {
    attach();
    // The back end stays attached, but the handler passes on neither progress nor the request to
    // show the list.
    services->signedIn = false;
    collectCoins(5);
    achievements->forceAchievementIncrement(ZindoOrvidAchievement::COIN);
    achievements->displayAchievementList();
    EXPECT_TRUE(services->calls.empty());
    EXPECT_EQ(achievements->getCurrentValue("coin"), 5);
}

TEST_F(ZindoOrvidAchievementTest, LoadAnsweredAfterTheManagerIsGoneIsDropped) {
    achievements->addAchievementHandler(std::make_shared<PlayCenterHandler>(*services));
    // The data manager holds a plain pointer to the achievements, so it is cleared before they are
    // destroyed.
    data->setAchievements(nullptr);
    achievements.reset();
    services->answerLoad({});  // the handler died with the manager: nothing runs
    EXPECT_TRUE(services->calls.empty());
}

}  // namespace
}  // namespace zindo::orvid
