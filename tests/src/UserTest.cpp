/*
 * Tests the story store, which keeps a progress record and a set of params in local storage.
 * Launch plays one start of the program over a scratch folder, and a second Launch over the same
 * folder plays the next start. Tests compare two views: userData() and params() give what is in
 * memory, while stored() opens the storage anew and sees only what reached the disk. A stored
 * record is ready as soon as the store is constructed, but one from the seed file arrives on a
 * later pump, so tests that need the seed call start() and then pump().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "User.h"
#include "platform/runtime/AppFolder.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "support/ScratchFolder.h"

namespace zindo::story {
namespace {

using nlohmann::json;
using test::ScratchFolder;

// One launch of the story store over a scratch application folder and storage folder.
struct Launch {
    // Both folders hang off the scratch folder, so what one Launch writes is there for the next
    // one built on the same folder.
    explicit Launch(const ScratchFolder& dir)
        : storage(std::make_shared<fw::LocalStorage>(dir / "storage")), folder(dir / "app") {}

    // The callback only records each sound flag it is given, so a test can tell a store that left
    // the sound engine alone from one that set it.
    User& start() {
        user = std::make_unique<User>(*storage, folder, loop, [this](bool on) { sounds.push_back(on); });
        return *user;
    }
    // The time is passed by hand. The default 0 is enough to deliver the seed, while a retry needs
    // a later time.
    void pump(std::int64_t now = 0) { loop.pump(now); }

    std::shared_ptr<fw::LocalStorage> storage;
    fw::AppFolder folder;
    fw::MainLoop loop;
    std::vector<bool> sounds;
    // Declared last and so destroyed first, while the storage, folder and loop it was given, and
    // the list its callback fills, still exist.
    std::unique_ptr<User> user;
};

// What a fresh storage object reads from disk now.
json stored(const ScratchFolder& dir, const char* entry) {
    // A separate storage object keeps values that are only in the launch's memory from passing as
    // saved. An absent entry comes back as null, which the tests read as "not written".
    fw::LocalStorage again(dir / "storage");
    const auto& data = again.getLocal(User::STORAGE_NAME)->data();
    return data.contains(entry) ? data[entry] : json();
}

void writeSeed(const ScratchFolder& dir, const std::string& text) {
    std::filesystem::create_directories(dir / "app/data");
    ScratchFolder::writeFile(dir / "app/data/user.json", text);
}

// The current ids 1 and 2 differ from the 0 and 0 of the built-in record, so a test can tell which
// of the two was used.
const json SEED = json::parse(R"({"currentWorldId": 1, "currentLevelId": 2, "worlds": [
    {"levels": [{"unlocked": true, "numStars": 3, "time": 9000, "medal": 2}, {"unlocked": true}]},
    {"levels": [{"unlocked": true, "numStars": 0}]}, {"levels": [{"unlocked": true, "numStars": 0}]},
    {"levels": [{"unlocked": true, "numStars": 0}]}, {"levels": [{"unlocked": true, "numStars": 0}]}]})");

TEST(User, FirstLaunchSeedsTheRecordFromTheFileOrTheBuiltInOne) {
    struct Case {
        const char* name;
        std::optional<std::string> seed;  // nothing: no seed file
        json expected;
        bool noted;
    };
    const std::vector<Case> cases = {
        {"good seed", SEED.dump(), SEED, false},
        {"no seed file", std::nullopt, User::firstRunRecord(), true},
        {"truncated seed", SEED.dump().substr(0, 40), User::firstRunRecord(), true},
        {"seed is a list", "[1, 2, 3]", User::firstRunRecord(), true},
        {"seed without worlds", R"({"currentWorldId": 0})", User::firstRunRecord(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir("user");
        if (c.seed) {
            writeSeed(dir, *c.seed);
        }
        Launch launch(dir);
        auto& user = launch.start();
        EXPECT_EQ(user.userData(), nullptr) << "the seed arrives on a later pump";
        bool seeded = false;
        // The listener can still be added after construction because the seed is delivered only by
        // the pump below.
        user.seeded.add([&] { seeded = true; });
        launch.pump();
        ASSERT_NE(user.userData(), nullptr);
        EXPECT_TRUE(seeded);
        EXPECT_EQ(*user.userData(), c.expected);
        EXPECT_EQ(stored(dir, User::PROGRESS_ENTRY), c.expected) << "written at once";
        // Falling back to the built-in record must leave a note; a good seed must leave none.
        EXPECT_EQ(!user.notes().empty(), c.noted);
    }
}

TEST(User, SecondLaunchReadsTheStoredRecordWithoutTheSeed) {
    ScratchFolder dir("user");
    writeSeed(dir, SEED.dump());
    {
        // The scope ends the first launch, so the second can only get the record from disk.
        Launch first(dir);
        first.start();
        first.pump();
    }
    // With the seed file gone, a store that went back to it would end up with the built-in record
    // instead of SEED.
    std::filesystem::remove(dir / "app/data/user.json");
    Launch second(dir);
    auto& user = second.start();
    ASSERT_NE(user.userData(), nullptr) << "read at construction";
    EXPECT_EQ(*user.userData(), SEED);
    EXPECT_TRUE(user.notes().empty());
}

TEST(User, DroppedBeforeTheSeedArrivesIsLeftAlone) {
    ScratchFolder dir("user");
    writeSeed(dir, SEED.dump());
    Launch launch(dir);
    launch.start();
    // The read of the seed is still waiting on the loop here, since nothing has been pumped.
    launch.user.reset();
    launch.pump();  // the cancelled read must not reach the freed store
    EXPECT_TRUE(stored(dir, User::PROGRESS_ENTRY).is_null());
}

TEST(User, StoredRecordsAreRepairedAndTheFixSaved) {
    struct Case {
        const char* name;
        json stored;
        json expected;
    };
    const json firstRun = User::firstRunRecord();
    // Changes only the first world's levels and leaves the rest as in the built-in record, so a
    // case shows the repair of those levels alone.
    auto withLevels = [&](json levels) {
        json record = firstRun;
        record["worlds"][0]["levels"] = std::move(levels);
        return record;
    };
    // Repair works field by field. Numbers are brought into range: 7 stars become 3, a time of -5
    // becomes 0 and a medal of 2.7 becomes 2. Fields of the wrong type are removed, and a bad
    // level turns into null rather than being erased, so the levels after it keep their index.
    const std::vector<Case> cases = {
        {"stars above three, negative time, fractional medal",
         withLevels(json::parse(R"([{"unlocked": true, "numStars": 7, "time": -5, "medal": 2.7}])")),
         withLevels(json::parse(R"([{"unlocked": true, "numStars": 3, "time": 0, "medal": 2}])"))},
        {"wrongly typed fields are dropped",
         withLevels(json::parse(R"([{"unlocked": "yes", "numStars": "3", "numStarted": null, "medal": 1}])")),
         withLevels(json::parse(R"([{"medal": 1}])"))},
        {"a level record that is not an object becomes a hole",
         withLevels(json::parse(R"([{"unlocked": true}, 12, null])")),
         withLevels(json::parse(R"([{"unlocked": true}, null, null])"))},
        {"a short record gets its missing worlds",
         json::parse(R"({"currentWorldId": 0, "currentLevelId": 0, "worlds": [{"levels": []}]})"),
         [&] {
             json record = firstRun;
             record["worlds"][0]["levels"] = json::array();
             return record;
         }()},
        {"current ids out of range",
         [&] {
             json record = firstRun;
             record["currentWorldId"] = 42;
             record["currentLevelId"] = "x";
             return record;
         }(),
         [&] {
             json record = firstRun;
             // World 42 is brought down to 4, the last index of five worlds. The level id "x" is
             // no number and falls back to the built-in 0.
             record["currentWorldId"] = 4;
             return record;
         }()},
        {"worlds not a list", json::parse(R"({"currentWorldId": 0, "currentLevelId": 0, "worlds": 3})"),
         firstRun},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir("user");
        {
            // The bad record is flushed and this storage closed before the launch opens its own,
            // so the store meets it as data from an earlier run.
            fw::LocalStorage storage(dir / "storage");
            auto object = storage.getLocal(User::STORAGE_NAME);
            object->data()[User::PROGRESS_ENTRY] = c.stored;
            object->flush();
        }
        Launch launch(dir);
        auto& user = launch.start();
        // There is no pump before this check: the repair and its saving happen while the store is
        // constructed.
        ASSERT_NE(user.userData(), nullptr);
        EXPECT_EQ(*user.userData(), c.expected);
        EXPECT_EQ(stored(dir, User::PROGRESS_ENTRY), c.expected) << "the fix is saved";
        EXPECT_FALSE(user.notes().empty());
    }
}

TEST(User, StoredRecordThatIsNotARecordGivesWayToTheSeed) {
    ScratchFolder dir("user");
    writeSeed(dir, SEED.dump());
    {
        fw::LocalStorage storage(dir / "storage");
        auto object = storage.getLocal(User::STORAGE_NAME);
        // A string has no fields to repair, unlike the object with a bad "worlds" above, so the
        // store turns to the seed and needs a pump to get it.
        object->data()[User::PROGRESS_ENTRY] = "garbage";
        object->flush();
    }
    Launch launch(dir);
    auto& user = launch.start();
    launch.pump();
    ASSERT_NE(user.userData(), nullptr);
    EXPECT_EQ(*user.userData(), SEED);
}

TEST(User, ParamsAreReadAppliedAndSavedByName) {
    ScratchFolder dir("user");
    writeSeed(dir, SEED.dump());
    {
        Launch launch(dir);
        auto& user = launch.start();
        EXPECT_TRUE(launch.sounds.empty()) << "no stored params: the sound engine is left as it is";
        EXPECT_TRUE(stored(dir, User::PARAMS_ENTRY).is_null()) << "defaults are not written";
        EXPECT_TRUE(user.params().sound());
        EXPECT_EQ(user.params().language(), "en");
        try {
            user.saveParams("volume", 3);
            ADD_FAILURE() << "an unknown param must throw";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "This param volume doesn't exist");
        }
        // A refused name must leave storage untouched, so the check has to come before any write.
        EXPECT_TRUE(stored(dir, User::PARAMS_ENTRY).is_null());
        EXPECT_THROW(user.saveParams("sound", "off"), std::invalid_argument);
        user.saveParams("sound", false);
        user.saveParams("userConnected", true);
    }
    Launch again(dir);
    auto& user = again.start();
    // Exactly one call is expected, with the stored value, made during construction.
    EXPECT_EQ(again.sounds, std::vector<bool>{false}) << "a stored sound flag mutes the engine";
    EXPECT_FALSE(user.params().sound());
    EXPECT_TRUE(user.params().userConnected());
    // Saving one param writes the whole set, which is why "language" is there with its default
    // although no one saved it.
    EXPECT_EQ(stored(dir, User::PARAMS_ENTRY),
              json::parse(R"({"sound": false, "language": "en", "userConnected": true})"));
}

TEST(User, WronglyTypedParamsTakeTheirDefaultsAndAreRewritten) {
    ScratchFolder dir("user");
    {
        fw::LocalStorage storage(dir / "storage");
        auto object = storage.getLocal(User::STORAGE_NAME);
        object->data()[User::PARAMS_ENTRY] =
            json::parse(R"({"sound": "no", "language": 5, "userConnected": true})");
        object->flush();
    }
    Launch launch(dir);
    auto& user = launch.start();
    EXPECT_TRUE(user.params().sound());
    EXPECT_TRUE(user.params().userConnected());
    // Only the two bad fields change; "userConnected" keeps its stored value. The corrected set is
    // on disk without any call to saveParams().
    EXPECT_EQ(stored(dir, User::PARAMS_ENTRY),
              json::parse(R"({"sound": true, "language": "en", "userConnected": true})"));
}

TEST(User, DeleteDataLeavesTheBuiltInRecordInMemoryAndStorage) {
    ScratchFolder dir("user");
    writeSeed(dir, SEED.dump());
    Launch launch(dir);
    auto& user = launch.start();
    launch.pump();
    user.deleteData();
    // The seed file is still in place, yet the result is the built-in record, and it is there at
    // once, without a pump.
    EXPECT_EQ(*user.userData(), User::firstRunRecord());
    EXPECT_EQ(stored(dir, User::PROGRESS_ENTRY), User::firstRunRecord());
}

TEST(User, PendingWriteIsRetriedOnTheLoop) {
    ScratchFolder dir("user");
    writeSeed(dir, SEED.dump());
    Launch launch(dir);
    auto& user = launch.start();
    launch.pump();
    user.setMinDiskSpace(std::size_t{1} << 62);  // more than any disk: the platform leaves the write pending
    (*user.userData())["currentLevelId"] = 7;
    user.saveUserData();
    EXPECT_TRUE(user.hasPendingFlush());
    // The disk still holds the 2 that came from SEED, while memory already has 7.
    EXPECT_EQ(stored(dir, User::PROGRESS_ENTRY)["currentLevelId"], 2) << "nothing written yet";
    // The loop was last pumped at 0, so the first retry is due at exactly this time. It fails for
    // lack of space and must arm another, which the pump at twice the delay then runs.
    launch.pump(User::PENDING_RETRY_MS);
    EXPECT_TRUE(user.hasPendingFlush()) << "still no space: still pending";
    user.setMinDiskSpace(User::MIN_DISK_SPACE);
    launch.pump(2 * User::PENDING_RETRY_MS);
    EXPECT_FALSE(user.hasPendingFlush());
    EXPECT_EQ(stored(dir, User::PROGRESS_ENTRY)["currentLevelId"], 7);
}

TEST(User, FailedWriteKeepsTheValuesInMemory) {
    ScratchFolder dir("user");
    writeSeed(dir, SEED.dump());
    Launch launch(dir);
    auto& user = launch.start();
    launch.pump();
    // With a plain file in the folder's place nothing can be written beneath it, even by a user
    // whom permissions would not stop.
    std::filesystem::remove_all(dir / "storage");
    ScratchFolder::writeFile(dir / "storage", "a file where the folder was");
    (*user.userData())["currentLevelId"] = 5;
    EXPECT_NO_THROW(user.saveUserData());
    EXPECT_TRUE(user.hasPendingFlush());
    EXPECT_EQ((*user.userData())["currentLevelId"], 5);
}

TEST(User, MergeTakesTheBestOfBothRecords) {
    struct Case {
        const char* name;
        const char* local;
        const char* cloud;
        const char* expected;
    };
    // For time the lower value wins, 8500 over 9000, but 0 counts as no time yet. For the other
    // fields the higher or true value wins, and a field found on one side only is kept. The
    // current ids come from the record with more worlds, while stars from the shorter one are
    // still merged in. A null level is filled from the other side, and a cloud copy that is no
    // object is ignored.
    const std::vector<Case> cases = {
        {"best of each field",
         R"({"currentWorldId": 0, "worlds": [{"levels": [{"unlocked": true, "numStars": 2, "time": 9000, "medal": 1}]}]})",
         R"({"currentWorldId": 0, "worlds": [{"levels": [{"unlocked": false, "numStars": 3, "time": 8500, "medal": 2, "numCompleted": 4}]}]})",
         R"({"currentWorldId": 0, "worlds": [{"levels": [{"unlocked": true, "numStars": 3, "time": 8500, "medal": 2, "numCompleted": 4}]}]})"},
        {"a time of 0 gives way", R"({"worlds": [{"levels": [{"time": 0}]}]})",
         R"({"worlds": [{"levels": [{"time": 7000}]}]})", R"({"worlds": [{"levels": [{"time": 7000}]}]})"},
        {"a time of 0 does not win", R"({"worlds": [{"levels": [{"time": 7000}]}]})",
         R"({"worlds": [{"levels": [{"time": 0}]}]})", R"({"worlds": [{"levels": [{"time": 7000}]}]})"},
        {"the record with more worlds leads",
         R"({"currentWorldId": 0, "currentLevelId": 1, "worlds": [{"levels": [{"numStars": 1}]}]})",
         R"({"currentWorldId": 1, "currentLevelId": 3, "worlds": [{"levels": [{"numStars": 0}]}, {"levels": []}]})",
         R"({"currentWorldId": 1, "currentLevelId": 3, "worlds": [{"levels": [{"numStars": 1}]}, {"levels": []}]})"},
        {"the longer world is copied, the shorter merged in",
         R"({"worlds": [{"levels": [{"numStars": 1}]}]})",
         R"({"worlds": [{"levels": [null, {"unlocked": true}]}]})",
         R"({"worlds": [{"levels": [{"numStars": 1}, {"unlocked": true}]}]})"},
        {"an empty local record", R"({})", R"({"worlds": []})", R"({"worlds": []})"},
        {"a cloud copy that is text", R"({"worlds": []})", R"("text")", R"({"worlds": []})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json local = json::parse(c.local);
        const json cloud = json::parse(c.cloud);
        EXPECT_EQ(User::merge(local, cloud), json::parse(c.expected));
        // Parsing the text again gives an untouched copy to compare with, which would show a merge
        // that wrote into its arguments.
        EXPECT_EQ(local, json::parse(c.local)) << "the inputs stay as they were";
    }
}

}  // namespace
}  // namespace zindo::story
