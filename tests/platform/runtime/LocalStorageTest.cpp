/*
 * Exercises named JSON objects kept as files in a folder, with each test working in a scratch
 * folder of its own. The usual path is to save through one storage, damage or replace files behind
 * its back, then open a second storage on the same folder and see what it loads. A flush replaces
 * the current file and keeps the one before it as a backup; loading falls back to that backup when
 * the current file is unusable, renames the bad file with a numbered suffix and leaves a recovery
 * report.
 */
#include "platform/runtime/LocalStorage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/ScratchFolder.h"

namespace {

using zindo::test::ScratchFolder;

// Writes {"step": n} under the name and flushes it.
void saveStep(fw::LocalStorage& storage, const std::string& name, int n) {
    auto object = storage.getLocal(name);
    object->data()["step"] = n;
    // A fatal assertion in a helper returns from the helper alone, so after a failed flush the
    // calling test still runs on and may report further failures.
    ASSERT_EQ(object->flush(), fw::FlushStatus::Flushed);
}

TEST(LocalStorageTest, FlushedDataSurvivesAndPreviousCopyIsKept) {
    ScratchFolder dir;
    {
        // The inner scope ends this storage before the folder is opened again, so the later checks
        // read what reached the disk and not an object still held in memory.
        fw::LocalStorage storage(dir.path());
        saveStep(storage, "player", 1);
        // The second save pushes the first out to the backup: the current file then holds step 2
        // and the backup step 1.
        saveStep(storage, "player", 2);
        // Compares the returned handles, not the data: asking twice for one name must give the
        // same object, or two holders could overwrite each other's changes.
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
    // The first leftover is complete, valid JSON and is still ignored: without the rename the save
    // never happened, so step 2 wins over step 3 in both rounds.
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
        // Loading the object also removes the stale temp file, without counting this as a
        // recovery.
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
    // With a backup the load falls back to step 1, the save before the damaged one. Valid JSON
    // that is an array is rejected too, since the data must be an object. With neither file usable
    // the result is an empty object, still with a report.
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
        // The damaged bytes are preserved exactly, even when there are none, so someone can still
        // try to rescue them by hand.
        EXPECT_EQ(ScratchFolder::readFile(dir / "player.json.corrupt-1"), c.current) << c.label;
    }
}

TEST(LocalStorageTest, UnsafeNamesAreRefused) {
    ScratchFolder dir;
    fw::LocalStorage storage(dir.path());
    // Covers path steps, both kinds of separator, an absolute path, a double dot inside a name, a
    // non-ASCII letter, a space, and 129 characters, one more than the longest accepted name
    // below. The last entry passes its length of 5 explicitly; without it the string would stop at
    // the zero byte and become the harmless "nul".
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
    // The accepted names were looked up but never flushed, so no file may exist yet. The check
    // after it looks where "../x" would have landed had it been joined to the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "x.json"));
}

TEST(LocalStorageTest, FlushWithoutRoomAnswersPendingAndWritesNothing) {
    ScratchFolder dir;
    fw::LocalStorage storage(dir.path());
    auto object = storage.getLocal("big");
    object->data()["a"] = 1;
    // Asks for half the range of size_t as free room, more than a disk can offer, so the flush
    // answers Pending. The data stays in memory, and the later call with a modest demand writes
    // it.
    EXPECT_EQ(object->flush(static_cast<std::size_t>(-1) / 2), fw::FlushStatus::Pending);
    EXPECT_FALSE(std::filesystem::exists(object->path()));
    EXPECT_EQ(object->flush(10000), fw::FlushStatus::Flushed);
    EXPECT_TRUE(std::filesystem::exists(object->path()));
}

TEST(LocalStorageTest, ClearRemovesDataAndFiles) {
    ScratchFolder dir;
    fw::LocalStorage storage(dir.path());
    saveStep(storage, "player", 1);
    // Saving twice makes sure a backup exists as well, so the empty folder below proves that both
    // files are deleted. A surviving backup could bring the cleared data back on the next load.
    saveStep(storage, "player", 2);
    auto object = storage.getLocal("player");
    object->clear();
    EXPECT_TRUE(object->data().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    fw::LocalStorage reopened(dir.path());
    EXPECT_TRUE(reopened.getLocal("player")->data().empty());
}

}  // namespace

// Files a careless or hostile hand left in the data folder: each is refused without being read through,
// set aside (the link itself for a link), and the kept copy is used; nothing outside the folder changes.
TEST(LocalStorageTest, HostileFilesAreSetAsideWithoutBeingFollowedOrBlockingTheLoad) {
    namespace fs = std::filesystem;
    struct Case {
        const char* label;
        // Puts the bad entry at player.json; the second path lies in another scratch folder and
        // serves as the target of the link.
        std::function<void(const ScratchFolder& dir, const fs::path& outside)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"nested 200 000 levels",
         [](const ScratchFolder& dir, const fs::path&) {
             // Small in bytes but extremely deep, so a parser that recurses per level could
             // exhaust the stack. It has to be refused for its depth, not its size.
             ScratchFolder::writeFile(dir / "player.json", "{\"step\": " + std::string(200000, '[') +
                                                               std::string(200000, ']') + "}");
         },
         "nests deeper than"},
        {"larger than the cap",
         [](const ScratchFolder& dir, const fs::path&) {
             // The text value alone fills the cap, and the braces, key and quotes around it push
             // the file over.
             ScratchFolder::writeFile(
                 dir / "player.json",
                 "{\"step\": \"" + std::string(fw::SharedObject::MAX_FILE_BYTES, 'x') + "\"}");
         },
         "is larger than"},
        {"a link to a readable object outside",
         [](const ScratchFolder& dir, const fs::path& outside) {
             ScratchFolder::writeFile(outside, R"({"step": 99})");
             fs::create_symlink(outside, dir / "player.json");
         },
         "symbolic link"},
        {"a named pipe",
         [](const ScratchFolder& dir, const fs::path&) {
             // Opening a pipe for reading normally blocks until a writer appears, and none ever
             // does here, so a load that opened it blindly would hang the test.
             ASSERT_EQ(::mkfifo((dir / "player.json").c_str(), 0600), 0);
         },
         "not a plain file"},
        {"a folder",
         [](const ScratchFolder& dir, const fs::path&) { fs::create_directory(dir / "player.json"); },
         "not a plain file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder dir;
        ScratchFolder elsewhere;
        const fs::path outside = elsewhere / "target.json";
        {
            fw::LocalStorage storage(dir.path());
            saveStep(storage, "player", 1);
            saveStep(storage, "player", 2);
        }
        // The name must be free first, because creating a link, a pipe or a folder fails when
        // something already stands there.
        fs::remove(dir / "player.json");
        c.make(dir, outside);

        fw::LocalStorage reopened(dir.path());
        auto object = reopened.getLocal("player");
        EXPECT_EQ(object->data(), nlohmann::json({{"step", 1}})) << "the kept copy";
        ASSERT_TRUE(object->recoveryReport());
        EXPECT_NE(object->recoveryReport()->find(c.reason), std::string::npos) << *object->recoveryReport();
        // Looks at the entry itself without following it, so a link that was set aside counts as a
        // link whatever it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "player.json.corrupt-1")));

        object->data()["step"] = 3;
        EXPECT_EQ(object->flush(), fw::FlushStatus::Flushed);
        // The flush must create a fresh regular file under the name, not write into whatever stood
        // there before.
        EXPECT_EQ(fs::symlink_status(object->path()).type(), fs::file_type::regular);
        // The target exists in the link case alone; the other cases leave the path unused.
        if (fs::exists(outside)) {
            EXPECT_EQ(ScratchFolder::readFile(outside), R"({"step": 99})") << "never written through";
        }
    }
}

TEST(LocalStorageTest, TextThatIsNotValidUtf8IsRepairedAndKept) {
    ScratchFolder dir;
    // Holds two kinds of bad text: the raw byte E9 followed by "o", which is no valid UTF-8
    // sequence, and an escaped low surrogate without its partner. The doubled backslash lets the
    // escape reach the JSON parser as text.
    ScratchFolder::writeFile(dir / "player.json", "{\"tag\": \"L\xE9o\", \"gold\": 900, \"n\": \"\\udc00\"}");
    fw::LocalStorage storage(dir.path());
    auto object = storage.getLocal("player");
    EXPECT_EQ(object->data().at("gold"), 900) << "what could be kept is kept";
    // The single bad byte became U+FFFD, which is EF BF BD in UTF-8, and its neighbours stayed.
    EXPECT_EQ(object->data().at("tag"), "L\xEF\xBF\xBDo");
    ASSERT_TRUE(object->recoveryReport());
    EXPECT_NE(object->recoveryReport()->find("invalid UTF-8"), std::string::npos);
    object->data()["other"] = std::string("\xFF");  // a bad text set by code still serialises
    EXPECT_EQ(object->flush(), fw::FlushStatus::Flushed);
}

TEST(LocalStorageTest, OnlyTheLastFewUnreadableFilesAreKeptAndTheNewestHasTheHighestNumber) {
    ScratchFolder dir;
    // A new storage in each round forces a new load from disk. No round flushes, so no backup
    // appears and the folder ends up with nothing but files set aside. Of the five, numbers 1 and
    // 2 are dropped, and the numbering continues from the highest one present.
    for (int i = 1; i <= 5; ++i) {
        ScratchFolder::writeFile(dir / "player.json", "bad " + std::to_string(i));
        fw::LocalStorage storage(dir.path());
        storage.getLocal("player");
    }
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        kept.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"player.json.corrupt-3", "player.json.corrupt-4",
                                              "player.json.corrupt-5"}));
    EXPECT_EQ(ScratchFolder::readFile(dir / "player.json.corrupt-5"), "bad 5");
}

TEST(LocalStorageTest, ADistrustedCurrentFileNeverBecomesTheKeptCopy) {
    ScratchFolder dir;
    {
        fw::LocalStorage storage(dir.path());
        saveStep(storage, "player", 1);
        saveStep(storage, "player", 2);  // kept copy: step 1
    }
    ScratchFolder::writeFile(dir / "player.json", "{}");  // readable, but its reader finds nothing in it
    fw::LocalStorage reopened(dir.path());
    auto object = reopened.getLocal("player");
    EXPECT_EQ(object->readKeptCopy(), nlohmann::json({{"step", 1}}));
    // An ordinary flush would make the "{}" on disk the new backup and lose step 1, the last
    // useful state. After this call the next flush replaces the current file but leaves the backup
    // alone.
    object->distrustCurrentFile();
    object->data()["step"] = 5;
    ASSERT_EQ(object->flush(), fw::FlushStatus::Flushed);
    EXPECT_EQ(nlohmann::json::parse(ScratchFolder::readFile(object->backupPath())),
              nlohmann::json({{"step", 1}}))
        << "the empty object did not replace the kept copy";
    // The mark covers one flush. The file now on disk was written by this object, so step 5 moves
    // into the backup as usual.
    object->data()["step"] = 6;
    ASSERT_EQ(object->flush(), fw::FlushStatus::Flushed);
    EXPECT_EQ(nlohmann::json::parse(ScratchFolder::readFile(object->backupPath())),
              nlohmann::json({{"step", 5}}))
        << "a file this object wrote is kept again";
}
