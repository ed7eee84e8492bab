/*
 * Plants damaged, incomplete or unwritable saves in a scratch folder and checks what
 * ZindoDataManager loads, reports and writes back. A restart is played by opening another
 * LocalStorage on the same folder and building another manager on it, so that manager starts from
 * what reached the disk. The stored object holds the record as serialised text under lastState, an
 * older copy under previousState and rejected texts under lastState.corrupt, while the storage
 * keeps a backup of the whole file. Tests call regenerateLocalState before reading gold or the
 * recovery report, because that call does the loading and the repair.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvid/data/ZindoDataManager.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ScratchFolder.h"

namespace zindo {
namespace {

using orvid::ZindoDataManager;
using orvid::ZindoDataState;

// Epoch milliseconds. A fixed reading lets the dates in records and kept texts be compared
// exactly.
constexpr std::int64_t kNow = 1766700000000;

// GoogleTest builds a new fixture for each test, so the folder starts empty and the clock stands
// at kNow until a test moves it.
class DataManagerRecoveryTest : public ::testing::Test {
protected:
    std::shared_ptr<fw::LocalStorage> openStorage() { return std::make_shared<fw::LocalStorage>(dir.path()); }
    std::unique_ptr<ZindoDataManager> start() {
        storage = openStorage();
        return std::make_unique<ZindoDataManager>(storage, clock);
    }
    nlohmann::json& object() { return storage->getLocal("orvidStateList")->data(); }
    // The value is stored as given, so a test can plant something that is not a record. A null
    // previous writes no previousState member at all. The flush matters because start() opens
    // another storage, which reads the folder and not this object.
    void writeStored(const nlohmann::json& value, const nlohmann::json& previous = nullptr) {
        auto store = openStorage();
        auto obj = store->getLocal("orvidStateList");
        obj->data()["lastState"] = value;
        if (!previous.is_null()) {
            obj->data()["previousState"] = previous;
        }
        obj->flush();
    }
    // Yields the same kind of text that lastState holds, so a test can cut it short or parse and
    // edit it before storing it.
    std::string goodText(std::int32_t gold) {
        auto state = DataState::create(ZindoDataState::recordClass(), std::nullopt, 0, 0, kNow);
        state->getProperties()["gold"] = gold;
        return DataState::serialize(*state);
    }

    // Members are destroyed in reverse order, so the storage is let go before the folder whose
    // files it uses.
    zindo::test::ScratchFolder dir;
    fw::ManualTimeSource clock{kNow};
    std::shared_ptr<fw::LocalStorage> storage;
};

TEST_F(DataManagerRecoveryTest, FirstStartCreatesAndSavesANewRecord) {
    auto manager = start();
    // False means that no stored record was loaded and a new one was made. An empty folder is not
    // damage, so there is no report either.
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
        // True when a stored record was loaded, even from previousState; false when the manager
        // had to begin a new record, which has 150 gold.
        bool expectedResult;
    };
    // The outer file is valid JSON in each case and just the value of lastState is bad. With a
    // readable previousState the result is its 777 gold; without one it is the new record's 150.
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
        // A folder per case keeps the list of rejected texts at one entry, which the size check
        // below relies on.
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
        // A value that is not a string is kept as its JSON dump, so the number 42 is expected back
        // as the text "42".
        const std::string kept = c.stored.is_string() ? c.stored.get<std::string>() : c.stored.dump();
        ASSERT_EQ(data.at("lastState.corrupt").size(), 1u);
        EXPECT_EQ(data.at("lastState.corrupt")[0].at("text"), kept);
        EXPECT_EQ(data.at("lastState.corrupt")[0].at("date"), kNow);
        ZindoDataManager again(afterRestart, clock);
        // True even for the cases that returned false above, because the replacement record was
        // saved during the first load. This load meets no damage, so it has no report.
        EXPECT_TRUE(again.regenerateLocalState());
        EXPECT_EQ(again.getGoldAmount(), c.expectedGold);
        EXPECT_FALSE(again.getRecoveryReport());
    }
}

// Here the outer file itself is cut, so the fallback is the storage's backup file and not
// previousState. Two increases are needed to tell the sources apart: 150 would be a new record,
// 250 the backup and 350 the current file.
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
    // The current file now ends inside a string and the backup is empty, so neither can be parsed.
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
    // The edited text is still valid JSON with a record in it, so it loads and returns true; only
    // the bad properties are replaced. The text "9999" is not converted to a number, 42 comes down
    // to 5 and -1 comes up to 0.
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
    // The report has to name each replaced property, not just say that something was wrong.
    for (const char* key : {"gold", "magnetLevel", "diamondLevel"}) {
        EXPECT_NE(manager->getRecoveryReport()->find(key), std::string::npos) << key;
    }
}

TEST_F(DataManagerRecoveryTest, UpdatesReachStorageOnlyWithASave) {
    auto manager = start();
    manager->regenerateLocalState();
    // This request does not save by itself. The next one passes true, which saves the whole state,
    // so gold 400 reaches the disk together with highScore 12. The gamePlayed change comes after
    // that save and is lost on the restart.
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
    // The child folder makes the blocker non-empty, so a plain remove or a rename over it fails as
    // well.
    std::filesystem::create_directories(blocker / "busy");
    EXPECT_NO_THROW(manager->increaseGold(50));
    std::filesystem::remove_all(blocker);
    EXPECT_EQ(manager->getGoldAmount(), 200);
    {
        // While the write was blocked the disk kept the earlier record, so a restart at this point
        // gets 150 although the running manager holds 200.
        auto reopened = start();
        reopened->regenerateLocalState();
        EXPECT_EQ(reopened->getGoldAmount(), 150);
    }
    // No gold changes between the failure and this call, so the 200 found below must come from the
    // state held in memory.
    manager->saveLocalState();
    auto reopened = start();
    reopened->regenerateLocalState();
    EXPECT_EQ(reopened->getGoldAmount(), 200);
}

// A file that is readable but holds no usable record must not silently make a new player, nor become the
// kept copy: the store goes back to the kept copy's record, says so, and the kept copy stays as it was.
TEST_F(DataManagerRecoveryTest, AFileWithoutAUsableRecordFallsBackToTheKeptCopy) {
    struct Case {
        const char* what;
        std::string file;
        // A fragment that the report must contain, so that each kind of unusable content is told
        // apart from the others.
        const char* said;
    };
    const std::vector<Case> cases = {
        {"an empty object", "{}", "\"lastState\" missing"},
        {"lastState null", R"({"lastState": null})", "\"lastState\" null"},
        {"lastState empty", R"({"lastState": ""})", "\"lastState\" empty"},
        {"lastState a number", R"({"lastState": 12})", "\"lastState\" not a text"},
        {"only unknown members", R"({"other": [1, 2]})", "\"lastState\" missing"},
        {"a record nested too deep", R"({"lastState": "{\"data\": )" + std::string(5000, '[') + "\"}",
         "nests deeper than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zindo::test::ScratchFolder caseDir;
        {
            ZindoDataManager first(std::make_shared<fw::LocalStorage>(caseDir.path()), clock);
            first.regenerateLocalState();
            // A new record has 150, so 150 + 627 = 777 and then 877. The second save is what moves
            // 777 into the kept copy.
            first.increaseGold(627);  // 777 on disk
            first.increaseGold(100);  // 877 on disk, 777 in the kept copy
        }
        const auto file = caseDir / "orvidStateList.json";
        const auto backup = caseDir / "orvidStateList.json.bak";
        // Taken before the damage and compared byte for byte afterwards. The recovery itself
        // saves, and that save must not push the unusable file into the backup and lose the last
        // good record.
        const std::string keptBefore = zindo::test::ScratchFolder::readFile(backup);
        zindo::test::ScratchFolder::writeFile(file, c.file);

        ZindoDataManager manager(std::make_shared<fw::LocalStorage>(caseDir.path()), clock);
        EXPECT_TRUE(manager.regenerateLocalState());
        EXPECT_EQ(manager.getGoldAmount(), 777) << "the kept copy's record";
        ASSERT_TRUE(manager.getRecoveryReport());
        EXPECT_NE(manager.getRecoveryReport()->find(c.said), std::string::npos)
            << *manager.getRecoveryReport();
        EXPECT_NE(manager.getRecoveryReport()->find("kept copy"), std::string::npos);
        EXPECT_EQ(zindo::test::ScratchFolder::readFile(backup), keptBefore) << "the kept copy is untouched";

        ZindoDataManager again(std::make_shared<fw::LocalStorage>(caseDir.path()), clock);
        EXPECT_TRUE(again.regenerateLocalState());
        EXPECT_EQ(again.getGoldAmount(), 777) << "and it was saved as the current record";
        EXPECT_FALSE(again.getRecoveryReport());
    }
}

TEST_F(DataManagerRecoveryTest, UnreadableTextsAreKeptDatedTheLastFewOnlyAndCut) {
    // Four texts that are not JSON, one more than the list keeps. The last is 200005 characters
    // long, so it also passes the size limit.
    const std::vector<std::string> bad = {"{one", "{two", "{three", "{four" + std::string(200000, 'x')};
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // One second per round gives each rejected text its own date, which shows below which
        // entries survived.
        clock.setEpochMs(kNow + static_cast<std::int64_t>(i) * 1000);
        auto obj = openStorage()->getLocal("orvidStateList");
        // Only lastState is overwritten. The list of rejected texts from earlier rounds stays in
        // the same object, which is how it grows from one start to the next.
        obj->data()["lastState"] = bad[i];
        obj->flush();
        auto manager = start();
        manager->regenerateLocalState();
    }
    auto reopened = openStorage();
    auto object = reopened->getLocal("orvidStateList");
    const auto& list = object->data().at("lastState.corrupt");
    ASSERT_EQ(list.size(), DataManager::KEPT_CORRUPT_TEXTS);
    // The oldest entry, "{one", was dropped, so the list starts with round 1 at kNow + 1000 and
    // ends with round 3 at kNow + 3000.
    EXPECT_EQ(list[0].at("text"), "{two");
    EXPECT_EQ(list[0].at("date"), kNow + 1000);
    EXPECT_EQ(list[2].at("date"), kNow + 3000);
    EXPECT_EQ(list[2].at("text").get<std::string>().size(), DataManager::KEPT_CORRUPT_BYTES);
    EXPECT_TRUE(list[2].at("truncated"));
}

TEST_F(DataManagerRecoveryTest, AFailedSaveIsAnnouncedKeptInMemoryAndRetriedByTheNextSave) {
    auto manager = start();
    manager->regenerateLocalState();
    std::vector<std::string> failures;
    fw::listen(*manager, DataManager::SAVE_FAILED, fw::ListenerKey(this, "failed"),
               [&failures](const std::string& why) { failures.push_back(why); });
    const auto blocker = storage->getLocal("orvidStateList")->tempPath();
    std::filesystem::create_directories(blocker / "busy");
    // Memory goes from 150 to 200 and then to 180, while both saves fail and the file stays at
    // 150.
    manager->increaseGold(50);
    manager->spendGold(20);
    ASSERT_EQ(failures.size(), 2u) << "each failed save is announced";
    EXPECT_NE(failures[0].find("orvidStateList"), std::string::npos) << failures[0];
    EXPECT_TRUE(manager->hasUnsavedProgress());
    // The error kept by the manager is that of the latest failure, not of the first.
    EXPECT_EQ(manager->lastSaveError(), failures[1]);

    std::filesystem::remove_all(blocker);
    // One successful save clears both the unsaved flag and the error text, and carries both gold
    // changes to the disk.
    EXPECT_TRUE(manager->saveLocalState());
    EXPECT_FALSE(manager->hasUnsavedProgress());
    EXPECT_EQ(manager->lastSaveError(), "");
    auto reopened = start();
    reopened->regenerateLocalState();
    EXPECT_EQ(reopened->getGoldAmount(), 180);
}

}  // namespace
}  // namespace zindo
