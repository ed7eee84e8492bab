/*
 * Checks the rules by which the player's saved state changes, and which of those changes reach the
 * disk at once. Each test changes the fixture's manager and reads the result back from memory.
 * Where persistence matters, it also loads a second manager from the same folder and compares the
 * two. The clock is set by hand, so times and day numbers are exact, and one event log is shared
 * by all the managers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvid/data/ZindoDataManager.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ScratchFolder.h"
#include "support/progress/RecordingEventLog.h"

namespace zindo::orvid {
namespace {

// The fixture's clock starts here, so a freshly created state counts its day 0 from this moment.
constexpr std::int64_t kNow = 1766700000000;
constexpr std::int64_t kDay = 86400000;

class ZindoDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager =
            std::make_unique<ZindoDataManager>(std::make_shared<fw::LocalStorage>(dir.path()), clock, &log);
        manager->regenerateLocalState();
    }
    // The store as the next start of the application finds it.
    std::unique_ptr<ZindoDataManager> restarted() {
        // The current manager stays alive and is not asked to save, so only what it has already
        // written shows up in the new one. Calling this never hides a missing save.
        auto next =
            std::make_unique<ZindoDataManager>(std::make_shared<fw::LocalStorage>(dir.path()), clock, &log);
        next->regenerateLocalState();
        return next;
    }
    // Writes the list straight into the state, past the rules of saveCheckPointTime, and does not
    // save it. A test that compares with a restarted store must save first.
    void setCheckPoints(const std::vector<int>& values) {
        manager->getDataState().getProperty(ZindoDataState::CHECK_POINT) = values;
    }

    zindo::test::ScratchFolder dir;
    fw::ManualTimeSource clock{kNow};
    zindo::testing::RecordingEventLog log;
    // Declared after the folder, clock and log so that it is destroyed before them.
    std::unique_ptr<ZindoDataManager> manager;
};

TEST_F(ZindoDataManagerTest, GoldOperationsChangeTheBalanceAndSaveAsAsked) {
    // The two expected balances differ only where the operation is told not to save: 150 + 20 is
    // 170 in memory, while a restart still finds 150.
    struct Case {
        const char* what;
        std::function<void(ZindoDataManager&)> op;
        std::int32_t inMemory;
        std::int32_t afterRestart;
    };
    const std::vector<Case> cases = {
        {"increase, saved", [](ZindoDataManager& m) { m.increaseGold(250); }, 400, 400},
        {"increase by 0", [](ZindoDataManager& m) { m.increaseGold(0); }, 150, 150},
        {"increase, not saved", [](ZindoDataManager& m) { m.increaseGold(20, false); }, 170, 150},
        {"spend, saved", [](ZindoDataManager& m) { m.spendGold(100); }, 50, 50},
        {"spend beyond the balance", [](ZindoDataManager& m) { m.spendGold(200); }, -50, -50},
        {"increase saturates", [](ZindoDataManager& m) { m.increaseGold(2147483647); }, 2147483647,
         2147483647},
        {"one commit for gold and level",
         [](ZindoDataManager& m) {
             m.commitGoldChange(-100, {UpdateRequest(ZindoDataState::MAGNET_LEVEL, 1)});
         },
         50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from 150, so the rows do not depend on one another.
        manager->resetData();
        c.op(*manager);
        EXPECT_EQ(manager->getGoldAmount(), c.inMemory);
        EXPECT_EQ(restarted()->getGoldAmount(), c.afterRestart);
    }
    // Relies on the gold and level commit being the last row: a row after it would reset the level
    // to 0 before this check.
    EXPECT_EQ(restarted()->getMagnetLevel(), 1);
}

TEST_F(ZindoDataManagerTest, GoldUpdatedFollowsEveryBalanceChangeWithTheNewBalance) {
    std::vector<std::int32_t> seen;
    // The balance is read inside the callback, which shows that it is already updated when
    // listeners are told.
    fw::listen(*manager, ZindoDataManager::GOLD_UPDATED, [&] { seen.push_back(manager->getGoldAmount()); });
    manager->increaseGold(10);
    manager->increaseGold(0, false);
    manager->spendGold(60);
    manager->commitGoldChange(5, {});
    manager->setMagnetLevel(1);
    manager->resetData();
    // From 150: +10 gives 160, adding 0 still notifies with 160, -60 gives 100 and +5 gives 105.
    // The level change and the reset add no entry.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{160, 160, 100, 105}));
}

TEST_F(ZindoDataManagerTest, HighScoreKeepsOnlyALargerValueInMemory) {
    // The rows build on each other: 5 is given while 10 is held and so changes nothing, and -3
    // meets 11.
    const std::vector<std::pair<int, int>> cases = {{10, 10}, {5, 10}, {10, 10}, {11, 11}, {-3, 11}};
    for (const auto& [given, expected] : cases) {
        manager->setHighScore(given);
        EXPECT_EQ(manager->getPlayerHighScore(), expected) << given;
    }
    EXPECT_EQ(restarted()->getPlayerHighScore(), 0) << "the high score waits for the next save";
    manager->saveLocalState();
    EXPECT_EQ(restarted()->getPlayerHighScore(), 11);
}

TEST_F(ZindoDataManagerTest, CheckPointTimeFollowsTheLowerOrFirstRule) {
    struct Case {
        int stored;
        int given;
        int expected;
        const char* event;  // nullptr: nothing logged
    };
    // A stored value below 1 counts as not reached, so 7 replaces 0 although it is larger. From 1
    // upwards only a lower value wins, so 2 replaces 3 but not 1.
    const std::vector<Case> cases = {
        {-1, 45000, 45000, "activateCheckPoint_3"},  // first arrival
        {45000, 2, 2, "updateCheckPoint_3"},         // the checkpoint wheel's value replaces a run time
        {45000, 50000, 45000, nullptr},              // a larger value never replaces a reached one
        {2, 2, 2, nullptr},                          // the same value changes nothing
        // The checkpoint wheel's 2 is written when the stored value is below 1 or above 2.
        {1, 2, 1, nullptr},
        {3, 2, 2, "updateCheckPoint_3"},
        {0, 2, 2, "activateCheckPoint_3"},
        {-1, 0, 0, "updateCheckPoint_3"},  // 0 over "never reached"
        {0, 0, 0, nullptr},
        {0, 7, 7, "activateCheckPoint_3"},
        {-1, -1, -1, nullptr},
        {-1, -5, -5, "activateCheckPoint_3"},  // "s < 1 and t != 0" names it an activation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " <- " + std::to_string(c.given));
        // Checkpoint numbers start at 1, so number 3 is the third entry of the nine.
        setCheckPoints({-1, -1, c.stored, -1, -1, -1, -1, -1, -1});
        // Saved beforehand so that, in the rows where nothing changes, the restarted store still
        // finds the stored value.
        manager->saveLocalState();
        log.events.clear();
        manager->saveCheckPointTime(c.given, 3);
        EXPECT_EQ(manager->getCheckPointTime(3), c.expected);
        EXPECT_EQ(restarted()->getCheckPointTime(3), c.expected) << "saved when changed";
        if (c.event) {
            ASSERT_EQ(log.names(), std::vector<std::string>{c.event});
            // The clock has not moved, no run was counted and no gold was spent, hence day 0, game
            // 0 and the starting 150.
            EXPECT_EQ(log.events[0].second, (nlohmann::json{{"day", 0}, {"numGame", 0}, {"gold", 150}}));
        } else {
            EXPECT_TRUE(log.events.empty());
        }
    }
}

TEST_F(ZindoDataManagerTest, CheckPointReadsAndTheReachedSequence) {
    // Number 4 is reached but number 3 is not, so the unbroken sequence from the start ends at 2.
    setCheckPoints({2, 2, -1, 2, -1, -1, -1, -1, -1});
    EXPECT_EQ(manager->getLastActivatedCheckPointNumber(), 2);
    // Numbers outside 1 to 9 read as 0, whereas a valid checkpoint that was never reached reads as
    // -1.
    for (const auto& [n, expected] :
         std::vector<std::pair<int, int>>{{0, 0}, {-1, 0}, {1, 2}, {3, -1}, {9, -1}, {10, 0}}) {
        EXPECT_EQ(manager->getCheckPointTime(n), expected) << n;
    }
    manager->saveCheckPointTime(5, 10);  // out of range: ignored
    manager->saveCheckPointTime(5, 0);
    EXPECT_EQ(manager->getLastCheckPointNumber(), 9);
    EXPECT_EQ(manager->getNumAvailableCheckpoints(), 9);

    // A 0 breaks the sequence just as -1 does, while a run time such as 5 counts as reached.
    const std::vector<std::pair<std::vector<int>, int>> sequences = {
        {{-1, 2, 2, 2, 2, 2, 2, 2, 2}, 0},
        {{0, 2, 2, 2, 2, 2, 2, 2, 2}, 0},
        {{5, 2, 0, 2, 2, 2, 2, 2, 2}, 2},
        {{2, 2, 2, 2, 2, 2, 2, 2, 2}, 9},
    };
    for (const auto& [values, expected] : sequences) {
        setCheckPoints(values);
        EXPECT_EQ(manager->getLastActivatedCheckPointNumber(), expected);
    }
}

TEST_F(ZindoDataManagerTest, PayableCheckPointIsStoredAndLoggedOnce) {
    // The repeated name must add neither a second event nor a second entry in the stored list,
    // which keeps the order of activation.
    manager->savePCP("3b");
    manager->savePCP("3b");
    manager->savePCP("1a");
    EXPECT_EQ(log.names(), (std::vector<std::string>{"activatePCP_3b", "activatePCP_1a"}));
    auto next = restarted();
    EXPECT_EQ(next->getDataState().getProperty(ZindoDataState::PAYABLE_CHECK_POINT),
              nlohmann::json({"3b", "1a"}));
    EXPECT_TRUE(next->isPCPActivated("1a"));
    EXPECT_FALSE(next->isPCPActivated("2a"));
}

TEST_F(ZindoDataManagerTest, UpgradeLevelsOutsideZeroToFiveAreIgnored) {
    // The rows run in sequence, so a rejected value shows the last accepted one: 6 and -1 leave 3,
    // and 100 leaves 5.
    const std::vector<std::pair<int, int>> cases = {{3, 3}, {6, 3}, {-1, 3}, {0, 0}, {5, 5}, {100, 5}};
    for (const auto& [given, expected] : cases) {
        manager->setMagnetLevel(given);
        manager->setDiamondLevel(given);
        EXPECT_EQ(manager->getMagnetLevel(), expected) << given;
        EXPECT_EQ(manager->getDiamondLevel(), expected) << given;
    }
    EXPECT_EQ(restarted()->getMagnetLevel(), 5);
}

TEST_F(ZindoDataManagerTest, RewardTimesAndDayNumberFollowTheInjectedClock) {
    EXPECT_EQ(manager->getFreeCoinTime(), 0);
    EXPECT_EQ(manager->getFreeVideoTime(), 0);
    // The two advances differ so that each reward time has its own value, and mixing them up would
    // fail the checks below.
    clock.advance(1234);
    manager->setFreeCoinTime();
    clock.advance(1000);
    manager->setFreeVideoTime();
    auto next = restarted();
    EXPECT_EQ(next->getFreeCoinTime(), kNow + 1234);
    EXPECT_EQ(next->getFreeVideoTime(), kNow + 2234);

    // Only full days count, so one millisecond short of a day is still day 0. A clock set back by
    // less than a day also gives 0, where rounding down would give -1.
    const std::vector<std::pair<std::int64_t, int>> days = {
        {0, 0}, {kDay - 1, 0}, {kDay, 1}, {2 * kDay - 1, 1}, {70 * kDay + 5, 70}, {-kDay + 1, 0}};
    for (const auto& [elapsed, expected] : days) {
        clock.setEpochMs(kNow + elapsed);
        EXPECT_EQ(manager->getDayNumber(), expected) << elapsed;
    }
}

TEST_F(ZindoDataManagerTest, PartnerGiftCounterAndReset) {
    // The claim is saved before the runs are counted; in the other order its save could carry the
    // counter to disk with it.
    manager->setNuboClaimed();
    manager->incrementGameCounter();
    manager->incrementGameCounter();
    EXPECT_EQ(manager->getNumGame(), 2);
    auto next = restarted();
    EXPECT_TRUE(next->getNuboClaimed());
    EXPECT_EQ(next->getNumGame(), 0) << "the run counter waits for the next save";

    manager->increaseGold(500);
    manager->getDataState().setUsername("acc1");
    manager->setSelectedCheckPointNumber(4);
    manager->setSelectedPCPName("4a");
    // Day 0 after the reset shows that the day count starts again from the current clock; with the
    // old start it would be 5.
    clock.advance(5 * kDay);
    manager->resetData();
    EXPECT_EQ(manager->getSelectedCheckPointNumber(), 0);
    EXPECT_FALSE(manager->getSelectedPCPName());
    auto afterReset = restarted();
    EXPECT_EQ(afterReset->getGoldAmount(), 150);
    EXPECT_FALSE(afterReset->getNuboClaimed());
    EXPECT_EQ(afterReset->getDataState().getUsername(), "");
    EXPECT_EQ(afterReset->getDayNumber(), 0);
}

TEST_F(ZindoDataManagerTest, StartSelectionIsMemoryOnly) {
    manager->setSelectedCheckPointNumber(3);
    manager->setSelectedPCPName(std::string("3a"));
    // An explicit save comes first, so the empty selection after the restart cannot be put down to
    // a save that never happened.
    manager->saveLocalState();
    auto next = restarted();
    EXPECT_EQ(next->getSelectedCheckPointNumber(), 0);
    EXPECT_EQ(next->getSelectedPCPName(), std::nullopt);
}

}  // namespace
}  // namespace zindo::orvid
