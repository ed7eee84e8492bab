/*
 * Checks how a login ties the current player record to an account, over a data manager that saves
 * into a scratch folder. A record without an account is linked to the new one, a record linked to
 * another account is swapped for that account's copy on the device, and it stays current when no
 * readable copy exists. Unacceptable ids go to the failure callback and change nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvid/data/AsynchLoginHandler.h"
#include "orvid/data/ZindoDataManager.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ScratchFolder.h"

namespace zindo::orvid {
namespace {

class AsynchLoginHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = std::make_shared<fw::LocalStorage>(dir.path());
        manager = std::make_unique<ZindoDataManager>(storage, clock);
        manager->regenerateLocalState();
    }
    // One login's outcome: the success callback fills the result and the failure callback the
    // reason, so an empty field shows which of the two did not run.
    struct Answer {
        std::optional<int> result;
        std::optional<std::string> failure;
    };
    // The callbacks write into a local variable and the handler dies on return, so this helper
    // relies on the login answering before the call returns.
    Answer login(const std::string& id, const std::string& tag = "Tag") {
        Answer answer;
        AsynchLoginHandler handler(*manager);
        handler.synchronizeAccountData(
            id, tag, [&](int code) { answer.result = code; },
            [&](const std::string& why) { answer.failure = why; });
        return answer;
    }

    zindo::test::ScratchFolder dir;
    fw::ManualTimeSource clock{1766700000000};
    std::shared_ptr<fw::LocalStorage> storage;
    std::unique_ptr<ZindoDataManager> manager;
};

TEST_F(AsynchLoginHandlerTest, LinksSwitchesAndKeepsTheCurrentRecordWithoutACopy) {
    EXPECT_EQ(login("alice", "Alice").result, AsynchLoginHandler::SYNCH_RESULT_CREATION);
    EXPECT_EQ(manager->getDataState().getUsername(), "alice");
    EXPECT_EQ(manager->getDataState().getPlayerTag(), "Alice");
    EXPECT_EQ(login("alice").result, AsynchLoginHandler::SYNCH_RESULT_UPDATE);
    manager->increaseGold(1000);  // alice: 1150

    // bob has no copy on this device: the record stays alice's, still linked to her.
    EXPECT_EQ(login("bob").result, AsynchLoginHandler::SYNCH_RESULT_UPDATE);
    EXPECT_EQ(manager->getDataState().getUsername(), "alice");
    EXPECT_EQ(manager->getGoldAmount(), 1150);

    // After a logout the next login links again (and so earns the link bonus again).
    manager->getDataState().setUsername("");
    EXPECT_EQ(login("bob", "Bob").result, AsynchLoginHandler::SYNCH_RESULT_CREATION);
    // Bob's link took over the record as it stood, gold included, so 1150 - 1100 leaves 50. The
    // two different amounts then show which record is current after each switch.
    manager->spendGold(1100);  // bob: 50

    // alice comes back: bob's record is kept for him, alice's copy becomes current.
    EXPECT_EQ(login("alice").result, AsynchLoginHandler::SYNCH_RESULT_UPDATE);
    EXPECT_EQ(manager->getDataState().getUsername(), "alice");
    EXPECT_EQ(manager->getGoldAmount(), 1150);
    EXPECT_EQ(login("bob").result, AsynchLoginHandler::SYNCH_RESULT_UPDATE);
    EXPECT_EQ(manager->getGoldAmount(), 50);
    EXPECT_EQ(manager->getDataState().getPlayerTag(), "Bob");
}

// An account id becomes part of a storage name, as in state_bob below, so path parts, spaces, an
// accented letter, an empty id and one of 200 characters are refused.
TEST_F(AsynchLoginHandlerTest, UnsafeAccountIdsAreRefused) {
    for (const std::string& id :
         std::vector<std::string>{"", "../x", "a/b", "..", "id with space", std::string(200, 'a'), "é"}) {
        const auto answer = login(id);
        EXPECT_FALSE(answer.result) << id;
        EXPECT_TRUE(answer.failure) << id;
        EXPECT_EQ(manager->getDataState().getUsername(), "") << id;
    }
    // A refusal must leave an existing link alone too, not just an unlinked record.
    login("alice");
    const auto answer = login("../orvidStateList");
    EXPECT_TRUE(answer.failure);
    EXPECT_EQ(manager->getDataState().getUsername(), "alice");
}

TEST_F(AsynchLoginHandlerTest, UnreadableAccountCopyLeavesTheCurrentRecord) {
    login("alice");
    auto copy = storage->getLocal("state_bob");
    // The JSON breaks off after the first key, so bob has a copy that cannot be read. The login
    // still answers as an update, but alice's record stays and a recovery report is kept.
    copy->data()["lastState"] = "{\"data\":";
    copy->flush();
    EXPECT_EQ(login("bob").result, AsynchLoginHandler::SYNCH_RESULT_UPDATE);
    EXPECT_EQ(manager->getDataState().getUsername(), "alice");
    ASSERT_TRUE(manager->getRecoveryReport());
}

}  // namespace
}  // namespace zindo::orvid
