// The player's saved progress and the shop through the real program, headless: hostile stored files at
// start, a save that cannot be written, the double tap on a buy button, the upgrade achievement on the
// game-services stand-in, and the shop's timed card and badge with the clock a month off.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "platform/display/ImageDecoder.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace zindo::orvid {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr std::int64_t kStart = 1767225600000;  // the headless program's first date
constexpr std::int64_t kDay = 86400000;

// Stage points at 854 x 480 (569 x 320): play on the title, the map's shop button, the shop's first page
// dot (the magnet card) and that card's buy button.
constexpr const char* PLAY = "284 243";
constexpr const char* MAP_SHOP = "233 23";
constexpr const char* FIRST_SHOP_DOT = "248 293";  // of five pages
constexpr const char* FIRST_OF_FOUR_DOTS = "257 293";
constexpr const char* CARD_BUY = "284 257";
constexpr const char* LAST_SHOP_DOT = "321 293";

class ProgressProgramTest : public ::testing::Test {
public:
    void SetUp() override {
        program_ = fs::path(ZINDO_APP_DIR) / "zindohop";
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
        root_ = fs::temp_directory_path() / ("zindo_progress_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(data());
    }
    void TearDown() override {
        ::chmod(data().c_str(), 0755);
        if (!HasFailure()) {
            fs::remove_all(root_);
        }
    }
    fs::path data() const { return root_ / "data"; }
    fs::path shot(const std::string& name) const { return root_ / (name + ".png"); }
    fs::path file() const { return data() / "orvidStateList.json"; }
    fs::path backup() const { return data() / "orvidStateList.json.bak"; }

    // A player who saved twice: the kept copy holds `keptGold`, the current file `gold`; checkpoint 1 is
    // reached, so play leads to the map.
    void seed(std::int32_t keptGold, std::int32_t gold,
              const std::function<void(ZindoDataManager&)>& more = {}) {
        fw::ManualTimeSource time(kStart);
        ZindoDataManager store(std::make_shared<fw::LocalStorage>(data()), time);
        store.regenerateLocalState();
        store.getDataState().getProperty(ZindoDataState::CHECK_POINT)[0] = 2;
        if (more) {
            more(store);
        }
        store.increaseGold(keptGold - store.getGoldAmount());
        store.increaseGold(gold - keptGold);
    }
    std::int32_t savedGold() const {
        fw::ManualTimeSource time(kStart);
        ZindoDataManager store(std::make_shared<fw::LocalStorage>(data()), time);
        store.regenerateLocalState();
        return store.getGoldAmount();
    }
    nlohmann::json savedRecord() const {
        const auto object = nlohmann::json::parse(test::ScratchFolder::readFile(file()));
        return nlohmann::json::parse(object.at("lastState").get<std::string>());
    }
    // The current file's record with one change, written back as the player's file.
    void editRecord(const std::function<void(nlohmann::json& record)>& edit) {
        auto object = nlohmann::json::parse(test::ScratchFolder::readFile(file()));
        auto record = nlohmann::json::parse(object.at("lastState").get<std::string>());
        edit(record);
        object["lastState"] = record.dump();
        test::ScratchFolder::writeFile(file(), object.dump());
    }

    int run(int frames, const Lines& script = {}, const std::vector<std::pair<int, std::string>>& shots = {},
            const std::vector<std::string>& extra = {}) {
        const fs::path scriptFile = root_ / ("script" + std::to_string(runs_) + ".txt");
        {
            std::ofstream out(scriptFile);
            for (const auto& line : script) {
                out << line << "\n";
            }
        }
        std::vector<std::string> args = {
            program_.string(), "--headless",    "--frames", std::to_string(frames),
            "--data-dir",      data().string(), "--script", scriptFile.string()};
        if (!services_.empty()) {
            args.push_back("--services");
            args.push_back(services_.string());
        }
        for (const auto& [frame, name] : shots) {
            args.push_back("--screenshot-at");
            args.push_back(std::to_string(frame) + ":" + shot(name).string());
        }
        args.insert(args.end(), extra.begin(), extra.end());
        stderr_ = root_ / ("stderr" + std::to_string(runs_++) + ".txt");
        return test::runProgram(args, stderr_);
    }
    std::string lastStderr() const { return test::ScratchFolder::readFile(stderr_); }
    // The analytics lines of one type ("event", "error") with that name, or whose name contains `part`.
    std::vector<nlohmann::json> analytics(const std::string& type, const std::string& part = "") const {
        std::vector<nlohmann::json> found;
        std::ifstream in(data() / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            const auto json = nlohmann::json::parse(line, nullptr, false);
            if (!json.is_discarded() && json.value("type", "") == type &&
                json.value("name", "").find(part) != std::string::npos) {
                found.push_back(json);
            }
        }
        return found;
    }
    static std::string at(const std::string& when, const std::string& action, const std::string& where = "") {
        return when + " " + action + (where.empty() ? "" : " " + where);
    }

    fs::path program_;
    fs::path root_;
    fs::path services_;
    fs::path stderr_;
    int runs_ = 0;
};

// Each hostile file: the program starts and shows the title, says what it did with the file (the log and
// an error event), keeps what can be kept; the state it saved at once survives a restart unchanged.
TEST_F(ProgressProgramTest, HostileSavedFilesNeverStopTheStartAndKeepWhatTheyCan) {
    struct Case {
        const char* what;
        std::function<void(ProgressProgramTest&)> spoil;
        std::int32_t gold;  // loaded at start and saved (kept copy 640, current 880)
        const char* said;   // in the program's log
    };
    const std::vector<Case> cases = {
        {"the storage object nested 200 000 deep",
         [](ProgressProgramTest& t) {
             auto text = test::ScratchFolder::readFile(t.file());
             text.insert(text.size() - 1, ", \"x\": " + std::string(200000, '[') + std::string(200000, ']'));
             test::ScratchFolder::writeFile(t.file(), text);
         },
         640, "nests deeper than"},
        {"the record's data nested 100 000 deep",
         [](ProgressProgramTest& t) {
             t.editRecord([](nlohmann::json& r) { r["data"]["deep"] = "PLACEHOLDER"; });
             auto text = test::ScratchFolder::readFile(t.file());
             const std::string deep = std::string(100000, '[') + std::string(100000, ']');
             text.replace(text.find("\\\"PLACEHOLDER\\\""), 15, deep);
             test::ScratchFolder::writeFile(t.file(), text);
         },
         640, "nests deeper than"},
        {"invalid UTF-8 inside the player tag and an unknown text",
         [](ProgressProgramTest& t) {
             auto text = test::ScratchFolder::readFile(t.file());
             text.replace(text.find("playerTag\\\":\\\"") + 14, 0, "L\xE9o \xFF\xFE");
             test::ScratchFolder::writeFile(t.file(), text);
         },
         880, "invalid UTF-8"},
        {"a checkpoint text of 3 MB",
         [](ProgressProgramTest& t) {
             std::string huge = "2";
             while (huge.size() < (3u << 20)) {
                 huge += ";7";
             }
             t.editRecord([&huge](nlohmann::json& r) { r["data"]["checkPoint"] = huge; });
         },
         880, "\"checkPoint\" held more than"},
        {"a file of 6 MB",
         [](ProgressProgramTest& t) {
             t.editRecord([](nlohmann::json& r) { r["playerTag"] = std::string(6u << 20, 't'); });
         },
         640, "is larger than"},
        {"extreme numbers",
         [](ProgressProgramTest& t) {
             t.editRecord([](nlohmann::json& r) {
                 r["data"]["FBD"] = -9.2e18;
                 r["data"]["FVD"] = 1e300;
                 r["data"]["creationDay"] = 1e300;
                 r["data"]["highScore"] = 1e300;
                 r["data"]["magnetLevel"] = 2147483648.0;
                 r["playedTime"] = -1e300;
             });
         },
         880, "\"FVD\""},
        {"wrong types",
         [](ProgressProgramTest& t) {
             t.editRecord([](nlohmann::json& r) {
                 r["data"]["checkPoint"] = nlohmann::json::object();
                 r["data"]["payableCheckPoint"] = 12;
                 r["username"] = nlohmann::json::array();
                 r["data"]["nuboOfferClaimed"] = "yes";
             });
         },
         880, "\"payableCheckPoint\""},
        {"an empty object", [](ProgressProgramTest& t) { test::ScratchFolder::writeFile(t.file(), "{}"); },
         640, "\"lastState\" missing"},
        {"lastState null",
         [](ProgressProgramTest& t) { test::ScratchFolder::writeFile(t.file(), R"({"lastState": null})"); },
         640, "\"lastState\" null"},
        {"a link to a record outside the folder",
         [](ProgressProgramTest& t) {
             test::ScratchFolder::writeFile(t.root_ / "outside.json",
                                            test::ScratchFolder::readFile(t.file()));
             fs::remove(t.file());
             fs::create_symlink(t.root_ / "outside.json", t.file());
         },
         640, "symbolic link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data());
        fs::create_directories(data());
        seed(640, 880);
        c.spoil(*this);
        const std::string outsideBefore =
            fs::exists(root_ / "outside.json") ? test::ScratchFolder::readFile(root_ / "outside.json") : "";

        ASSERT_EQ(run(1, {}, {}, {"--exit-on-screen", "title"}), 0) << lastStderr();
        EXPECT_NE(lastStderr().find(c.said), std::string::npos) << lastStderr();
        const auto errors = analytics("error");
        ASSERT_EQ(errors.size(), 1u) << "the recovery is an error event";
        EXPECT_EQ(errors[0].value("message", ""), "Saved progress recovered");
        EXPECT_EQ(savedGold(), c.gold);
        EXPECT_EQ(fs::symlink_status(file()).type(), fs::file_type::regular);
        if (!outsideBefore.empty()) {
            EXPECT_EQ(test::ScratchFolder::readFile(root_ / "outside.json"), outsideBefore)
                << "nothing is written through the link";
        }
        // The saved state is a sound one: a restart loads it as it is and says nothing more.
        ASSERT_EQ(run(1, {}, {}, {"--exit-on-screen", "title"}), 0) << lastStderr();
        EXPECT_EQ(savedGold(), c.gold);
        EXPECT_EQ(analytics("error").size(), 1u) << "no new recovery";
        EXPECT_LT(fs::file_size(file()), 128u * 1024u) << "at most a cut copy of the bad text is kept";
    }
}

// A data folder where nothing can be written: the game still starts and plays from what it read, tells the
// player once, and the run ends with the log line and status 5; the files on disk are as they were.
TEST_F(ProgressProgramTest, ASaveThatCannotBeWrittenIsToldAndEndsTheRunWithAFailure) {
    seed(640, 880);
    const std::string before = test::ScratchFolder::readFile(file());
    // The flush's temporary file cannot be made (also for a user that may write everywhere), and the
    // folder is read-only.
    fs::create_directories(data() / "orvidStateList.json.tmp" / "busy");
    ::chmod(data().c_str(), 0555);
    const int code = run(230,
                         {at("30", "tap", PLAY), at("90", "tap", MAP_SHOP), at("140", "tap", FIRST_SHOP_DOT),
                          at("200", "tap", CARD_BUY)},
                         {{225, "unwritable"}});
    ::chmod(data().c_str(), 0755);
    EXPECT_EQ(code, 5) << lastStderr();
    EXPECT_NE(lastStderr().find("the player's progress could not be written"), std::string::npos)
        << lastStderr();
    EXPECT_EQ(test::ScratchFolder::readFile(file()), before);
}

// Two taps 0.1 s apart on the magnet card's buy button: the first buys level 1, the second lands on the
// card rebuilt under the finger (now level 2) and buys nothing.
TEST_F(ProgressProgramTest, ADoubleTapOnABuyButtonBuysOneLevel) {
    seed(1000, 1300);
    ASSERT_EQ(run(260,
                  {at("30", "tap", PLAY), at("90", "tap", MAP_SHOP), at("140", "tap", FIRST_SHOP_DOT),
                   at("200", "tap", CARD_BUY), at("206", "tap", CARD_BUY)},
                  {{190, "shop_magnet"}, {250, "shop_after_double_tap"}}),
              0)
        << lastStderr();
    const auto record = savedRecord();
    EXPECT_EQ(record["data"]["magnetLevel"], 1);
    EXPECT_EQ(record["data"]["gold"], 1000);
    EXPECT_EQ(analytics("event", "item_bought_").size(), 1u);
}

// The upgrade achievement reaches the game-services stand-in: the first magnet level sends its step; with
// the diamond level at 5, the fifth magnet level completes and unlocks it.
TEST_F(ProgressProgramTest, BuyingMagnetLevelsReportsTheUpgradeAchievementToTheGameService) {
    test::ScratchFolder::writeFile(data() / "settings.json",
                                   R"({"ORVID_ACHIEVEMENT_UPGRADE": "zh_upgrade"})");
    test::ScratchFolder::writeFile(
        root_ / "services.json",
        R"({"games": {"achievements": [{"id": "zh_upgrade", "incremental": true, "totalSteps": 10}]}})");
    services_ = root_ / "services.json";
    auto achievement = [this] {
        const auto object =
            nlohmann::json::parse(test::ScratchFolder::readFile(data() / "fwGameServices.json"));
        for (const auto& a : object.at("achievements")) {
            if (a.value("id", "") == "zh_upgrade") {
                return a;
            }
        }
        return nlohmann::json();
    };
    const Lines buyMagnet = {at("30", "tap", PLAY), at("90", "tap", MAP_SHOP),
                             at("140", "tap", FIRST_SHOP_DOT), at("200", "tap", CARD_BUY)};
    seed(5000, 5000);
    ASSERT_EQ(run(230, buyMagnet), 0) << lastStderr();
    EXPECT_EQ(savedRecord()["data"]["magnetLevel"], 1);
    EXPECT_EQ(achievement().value("currentSteps", -1), 1);
    EXPECT_FALSE(achievement().value("unlocked", true));

    fs::remove(file());
    fs::remove(backup());
    seed(6000, 6000, [](ZindoDataManager& store) {
        store.setMagnetLevel(4);
        store.setDiamondLevel(5);
    });
    // No diamond card any more: four pages.
    ASSERT_EQ(run(230, {at("30", "tap", PLAY), at("90", "tap", MAP_SHOP),
                        at("140", "tap", FIRST_OF_FOUR_DOTS), at("200", "tap", CARD_BUY)}),
              0)
        << lastStderr();
    EXPECT_EQ(savedRecord()["data"]["magnetLevel"], 5);
    EXPECT_TRUE(achievement().value("unlocked", false)) << achievement().dump();
}

// A free-coins reminder selected during a run: the run is paused (its pause menu waits under the shop)
// before the shop opens on the free-coins card; after the shop closes the world stands still.
TEST_F(ProgressProgramTest, AReminderSelectedDuringARunPausesItBeforeTheShopOpens) {
    test::ScratchFolder::writeFile(
        data() / "fwNotifications.json",
        R"({"nextId": 2, "registered": true, "pending": [{"id": 1, "dueEpochMs": 1767225609000,
            "notification": {"data": "local.freecoins", "delaySeconds": 3600}}]})");
    test::ScratchFolder::writeFile(data() / "ZHRNotification.json", R"({"isRegistered": "true"})");
    test::ScratchFolder::writeFile(root_ / "services.json", R"({"notifications": {"autoSelect": true}})");
    services_ = root_ / "services.json";
    ASSERT_EQ(run(860, {at("30", "tap", PLAY), at("700", "tap", "548 20")},
                  {{650, "reminder_shop"}, {780, "after_shop_a"}, {850, "after_shop_b"}}),
              0)
        << lastStderr();
    EXPECT_NE(lastStderr().find("notification:selected 1 local.freecoins"), std::string::npos);
    EXPECT_EQ(test::differingPixels(shot("after_shop_a"), shot("after_shop_b")), 0u)
        << "the run stays paused behind its pause menu";
    EXPECT_GT(test::differingPixels(shot("reminder_shop"), shot("after_shop_a")), 854u * 480u / 4)
        << "the shop was over the run";
}

// The free-coins card and the map's shop badge with the claims a month ahead (the clock went back) and a
// month ago: a countdown of at most an hour and no badge, or the label and the badge; never a negative
// or giant text (the pictures show it).
TEST_F(ProgressProgramTest, TheTimedCardAndTheBadgeStaySaneWithTheClockAMonthOff) {
    struct Case {
        const char* name;
        std::int64_t claim;
        bool badge;
    };
    for (const Case& c : {Case{"claims_a_month_ahead", kStart + 30 * kDay, false},
                          Case{"claims_a_month_ago", kStart - 30 * kDay, true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data());
        fs::create_directories(data());
        seed(500, 500);
        editRecord([&c](nlohmann::json& r) {
            r["data"]["FBD"] = c.claim;
            r["data"]["FVD"] = c.claim;
            r["data"]["creationDay"] = c.claim;
        });
        const std::string map = std::string(c.name) + "_map";
        const std::string shop = std::string(c.name) + "_shop";
        ASSERT_EQ(
            run(230, {at("30", "tap", PLAY), at("90", "tap", MAP_SHOP), at("150", "tap", LAST_SHOP_DOT)},
                {{85, map}, {225, shop}}),
            0)
            << lastStderr();
        ASSERT_TRUE(fs::exists(shot(shop)));
        // The badge's red disc on the shop button's top right corner.
        const auto picture = fw::ImageDecoder::decodeFile(shot(map).string());
        const std::size_t pixel = (22u * static_cast<std::size_t>(picture.width) + 453u) * 4u;
        ASSERT_LT(pixel + 2, picture.rgba.size());
        const bool red =
            picture.rgba[pixel] > 180 && picture.rgba[pixel + 1] < 120 && picture.rgba[pixel + 2] < 120;
        EXPECT_EQ(red, c.badge);
        // The claims were read as made at most now, and saved so.
        const auto record = savedRecord();
        EXPECT_LE(record["data"]["FBD"].get<std::int64_t>(), kStart);
        EXPECT_LE(record["data"]["FVD"].get<std::int64_t>(), kStart);
        EXPECT_EQ(analytics("event", "Btn_Shop").size(), 1u);
    }
}

}  // namespace
}  // namespace zindo::orvid
