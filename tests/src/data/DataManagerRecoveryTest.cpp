#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "orvid/data/ZindoDataManager.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ScratchFolder.h"

namespace zindo {
namespace {

using orvid::ZindoDataManager;
using orvid::ZindoDataState;

constexpr std::int64_t kNow = 1766700000000;

class DataManagerRecoveryTest : public ::testing::Test {
protected:
    std::shared_ptr<fw::LocalStorage> openStorage() { return std::make_shared<fw::LocalStorage>(dir.path()); }
    std::unique_ptr<ZindoDataManager> start() {
        storage = openStorage();
        return std::make_unique<ZindoDataManager>(storage, clock);
    }
    nlohmann::json& object() { return storage->getLocal("orvidStateList")->data(); }
    void writeStored(const nlohmann::json& value, const nlohmann::json& previous = nullptr) {
        auto store = openStorage();
        auto obj = store->getLocal("orvidStateList");
        obj->data()["lastState"] = value;
        if (!previous.is_null()) {
            obj->data()["previousState"] = previous;
        }
        obj->flush();
    }
    std::string goodText(std::int32_t gold) {
        auto state = DataState::create(ZindoDataState::recordClass(), std::nullopt, 0, 0, kNow);
        state->getProperties()["gold"] = gold;
        return DataState::serialize(*state);
    }

    zindo::test::ScratchFolder dir;
    fw::ManualTimeSource clock{kNow};
    std::shared_ptr<fw::LocalStorage> storage;
};

TEST_F(DataManagerRecoveryTest, FirstStartCreatesAndSavesANewRecord) {
    auto manager = start();
    EXPECT_FALSE(manager->regenerateLocalState());
    EXPECT_FALSE(manager->getRecoveryReport());
    auto reopened = start();
    EXPECT_TRUE(reopened->regenerateLocalState());
    EXPECT_EQ(reopened->getGoldAmount(), 150);
    EXPECT_EQ(reopened->getDataState().getProperty("creationDay").get<std::int64_t>(), kNow);
}

TEST_F(DataManagerRecoveryTest, UnreadableTextIsKeptAsideReportedAndReplacedBySavedState) {
    const std::string good = goodText(777);
    struct Case {
        const char* what;
        nlohmann::json stored;
        nlohmann::json previous;
        std::int32_t expectedGold;
        bool expectedResult;
    };
    const std::vector<Case> cases = {
        {"truncated text", good.substr(0, good.size() / 2), nullptr, 150, false},
        {"invalid JSON", "{gold: lots}", nullptr, 150, false},
        {"a JSON list", "[1, 2, 3]", nullptr, 150, false},
        {"a number instead of a text", 42, nullptr, 150, false},
        {"truncated, with a good previous copy", good.substr(0, 20), good, 777, true},
        {"truncated, previous copy unreadable too", good.substr(0, 20), "{", 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zindo::test::ScratchFolder caseDir;
        storage = std::make_shared<fw::LocalStorage>(caseDir.path());
        auto obj = storage->getLocal("orvidStateList");
        obj->data()["lastState"] = c.stored;
        if (!c.previous.is_null()) {
            obj->data()["previousState"] = c.previous;
        }
        obj->flush();

        auto reopenedStorage = std::make_shared<fw::LocalStorage>(caseDir.path());
        ZindoDataManager manager(reopenedStorage, clock);
        EXPECT_EQ(manager.regenerateLocalState(), c.expectedResult);
        EXPECT_EQ(manager.getGoldAmount(), c.expectedGold);
        ASSERT_TRUE(manager.getRecoveryReport());
        EXPECT_NE(manager.getRecoveryReport()->find("lastState.corrupt"), std::string::npos);

        // The bad text is kept aside and a readable state was saved at once.
        auto afterRestart = std::make_shared<fw::LocalStorage>(caseDir.path());
        auto& data = afterRestart->getLocal("orvidStateList")->data();
        const std::string kept = c.stored.is_string() ? c.stored.get<std::string>() : c.stored.dump();
        EXPECT_EQ(data.at("lastState.corrupt"), kept);
        ZindoDataManager again(afterRestart, clock);
        EXPECT_TRUE(again.regenerateLocalState());
        EXPECT_EQ(again.getGoldAmount(), c.expectedGold);
        EXPECT_FALSE(again.getRecoveryReport());
    }
}

TEST_F(DataManagerRecoveryTest, TruncatedFileLoadsTheKeptCopyOrANewRecordWithAReport) {
    {
        auto manager = start();
        manager->regenerateLocalState();
        manager->increaseGold(100);  // kept copy: 150, current file: 250
        manager->increaseGold(100);  // kept copy: 250, current file: 350
    }
    const auto file = storage->getLocal("orvidStateList")->path();
    const auto backup = storage->getLocal("orvidStateList")->backupPath();
    const std::string whole = zindo::test::ScratchFolder::readFile(file);
    zindo::test::ScratchFolder::writeFile(file, whole.substr(0, whole.size() / 2));

    auto manager = start();
    EXPECT_TRUE(manager->regenerateLocalState());
    EXPECT_EQ(manager->getGoldAmount(), 250) << "the copy kept before the last save";
    ASSERT_TRUE(manager->getRecoveryReport());

    // Both copies damaged: the game still starts, from a new record, and says so.
    storage.reset();
    zindo::test::ScratchFolder::writeFile(file, "{\"lastState\": \"{\\\"da");
    zindo::test::ScratchFolder::writeFile(backup, "");
    auto fresh = start();
    EXPECT_FALSE(fresh->regenerateLocalState());
    EXPECT_EQ(fresh->getGoldAmount(), 150);
    ASSERT_TRUE(fresh->getRecoveryReport());
    auto again = start();
    EXPECT_TRUE(again->regenerateLocalState()) << "the new record was saved";
}

TEST_F(DataManagerRecoveryTest, WrongTypesLoadAsAWorkingStateWithAReport) {
    auto json = nlohmann::json::parse(goodText(150));
    json["data"]["gold"] = "9999";
    json["data"]["magnetLevel"] = 42;
    json["data"]["diamondLevel"] = -1;
    writeStored(json.dump());
    auto manager = start();
    EXPECT_TRUE(manager->regenerateLocalState());
    EXPECT_EQ(manager->getGoldAmount(), 150);
    EXPECT_EQ(manager->getMagnetLevel(), 5);
    EXPECT_EQ(manager->getDiamondLevel(), 0);
    ASSERT_TRUE(manager->getRecoveryReport());
    for (const char* key : {"gold", "magnetLevel", "diamondLevel"}) {
        EXPECT_NE(manager->getRecoveryReport()->find(key), std::string::npos) << key;
    }
}

TEST_F(DataManagerRecoveryTest, UpdatesReachStorageOnlyWithASave) {
    auto manager = start();
    manager->regenerateLocalState();
    manager->updateState(UpdateRequest("gold", 400));
    manager->updateState(UpdateRequest("highScore", 12, true));
    manager->updateState(UpdateRequest("gamePlayed", 3));  // never saved
    auto reopened = start();
    reopened->regenerateLocalState();
    EXPECT_EQ(reopened->getGoldAmount(), 400);
    EXPECT_EQ(reopened->getPlayerHighScore(), 12);
    EXPECT_EQ(reopened->getNumGame(), 0);
}

TEST_F(DataManagerRecoveryTest, FailedFlushIsTracedAndTheNextSaveWritesEverything) {
    auto manager = start();
    manager->regenerateLocalState();
    // A folder where the flush wants its temporary file makes every write fail.
    const auto blocker = storage->getLocal("orvidStateList")->tempPath();
    std::filesystem::create_directories(blocker / "busy");
    EXPECT_NO_THROW(manager->increaseGold(50));
    std::filesystem::remove_all(blocker);
    EXPECT_EQ(manager->getGoldAmount(), 200);
    {
        auto reopened = start();
        reopened->regenerateLocalState();
        EXPECT_EQ(reopened->getGoldAmount(), 150);
    }
    manager->saveLocalState();
    auto reopened = start();
    reopened->regenerateLocalState();
    EXPECT_EQ(reopened->getGoldAmount(), 200);
}

}  // namespace
}  // namespace zindo
