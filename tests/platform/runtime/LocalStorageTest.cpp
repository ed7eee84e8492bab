#include "platform/runtime/LocalStorage.h"

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace {

using zindo::test::ScratchFolder;

// Writes {"step": n} under the name and flushes it.
void saveStep(fw::LocalStorage& storage, const std::string& name, int n) {
    auto object = storage.getLocal(name);
    object->data()["step"] = n;
    ASSERT_EQ(object->flush(), fw::FlushStatus::Flushed);
}

TEST(LocalStorageTest, FlushedDataSurvivesAndPreviousCopyIsKept) {
    ScratchFolder dir;
    {
        fw::LocalStorage storage(dir.path());
        saveStep(storage, "player", 1);
        saveStep(storage, "player", 2);
        EXPECT_EQ(storage.getLocal("player"), storage.getLocal("player"));
    }
    fw::LocalStorage reopened(dir.path());
    auto object = reopened.getLocal("player");
    EXPECT_EQ(object->data()["step"], 2);
    EXPECT_FALSE(object->recoveryReport().has_value());
    EXPECT_EQ(nlohmann::json::parse(ScratchFolder::readFile(object->backupPath()))["step"], 1);
}

// A crash after the temp file was written (whole or in part) but before the rename leaves the temp file
// behind.
TEST(LocalStorageTest, WriteInterruptedBeforeRenameLeavesPreviousStateReadable) {
    const std::string leftovers[] = {R"({"step": 3})", R"({"step": 3, "coi)"};
    for (const auto& leftover : leftovers) {
        ScratchFolder dir;
        {
            fw::LocalStorage storage(dir.path());
            saveStep(storage, "player", 2);
        }
        ScratchFolder::writeFile(dir / "player.json.tmp", leftover);
        fw::LocalStorage reopened(dir.path());
        auto object = reopened.getLocal("player");
        EXPECT_EQ(object->data()["step"], 2) << leftover;
        EXPECT_FALSE(object->recoveryReport().has_value());
        EXPECT_FALSE(std::filesystem::exists(dir / "player.json.tmp"));
        // The object still writes normally afterwards.
        object->data()["step"] = 4;
        EXPECT_EQ(object->flush(), fw::FlushStatus::Flushed);
        EXPECT_EQ(nlohmann::json::parse(ScratchFolder::readFile(dir / "player.json"))["step"], 4);
    }
}

TEST(LocalStorageTest, CorruptFileIsSetAsideAndKeptCopyUsed) {
    struct Case {
        const char* label;
        std::string current;
        bool keepBackup;
        nlohmann::json expected;
    };
    const Case cases[] = {
        {"truncated JSON", R"({"step": 2, "go)", true, {{"step", 1}}},
        {"empty file", "", true, {{"step", 1}}},
        {"not an object", "[1, 2]", true, {{"step", 1}}},
        {"no kept copy", "garbage", false, nlohmann::json::object()},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        {
            fw::LocalStorage storage(dir.path());
            saveStep(storage, "player", 1);
            saveStep(storage, "player", 2);
        }
        if (!c.keepBackup) {
            std::filesystem::remove(dir / "player.json.bak");
        }
        ScratchFolder::writeFile(dir / "player.json", c.current);

        fw::LocalStorage reopened(dir.path());
        auto object = reopened.getLocal("player");
        EXPECT_EQ(object->data(), c.expected) << c.label;
        ASSERT_TRUE(object->recoveryReport().has_value()) << c.label;
        EXPECT_NE(object->recoveryReport()->find("player.json.corrupt-1"), std::string::npos)
            << *object->recoveryReport();
        EXPECT_EQ(ScratchFolder::readFile(dir / "player.json.corrupt-1"), c.current) << c.label;
    }
}

TEST(LocalStorageTest, UnsafeNamesAreRefused) {
    ScratchFolder dir;
    fw::LocalStorage storage(dir.path());
    const std::string refused[] = {"../x",
                                   "..",
                                   ".",
                                   "",
                                   "a/b",
                                   "a\\b",
                                   "/etc/passwd",
                                   "x..y",
                                   "caf\xc3\xa9",
                                   "sp ace",
                                   std::string(129, 'a'),
                                   std::string("nul\0x", 5)};
    for (const auto& name : refused) {
        EXPECT_FALSE(fw::LocalStorage::isSafeName(name)) << name;
        EXPECT_THROW(storage.getLocal(name), fw::StorageError) << name;
    }
    const std::string accepted[] = {"qorPlayer", "ZHRNotification", "user_123-a.b", std::string(128, 'z')};
    for (const auto& name : accepted) {
        EXPECT_TRUE(fw::LocalStorage::isSafeName(name)) << name;
        EXPECT_NO_THROW(storage.getLocal(name));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "x.json"));
}

TEST(LocalStorageTest, FlushWithoutRoomAnswersPendingAndWritesNothing) {
    ScratchFolder dir;
    fw::LocalStorage storage(dir.path());
    auto object = storage.getLocal("big");
    object->data()["a"] = 1;
    EXPECT_EQ(object->flush(static_cast<std::size_t>(-1) / 2), fw::FlushStatus::Pending);
    EXPECT_FALSE(std::filesystem::exists(object->path()));
    EXPECT_EQ(object->flush(10000), fw::FlushStatus::Flushed);
    EXPECT_TRUE(std::filesystem::exists(object->path()));
}

TEST(LocalStorageTest, ClearRemovesDataAndFiles) {
    ScratchFolder dir;
    fw::LocalStorage storage(dir.path());
    saveStep(storage, "player", 1);
    saveStep(storage, "player", 2);
    auto object = storage.getLocal("player");
    object->clear();
    EXPECT_TRUE(object->data().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    fw::LocalStorage reopened(dir.path());
    EXPECT_TRUE(reopened.getLocal("player")->data().empty());
}

}  // namespace
