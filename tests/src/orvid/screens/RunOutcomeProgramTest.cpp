// The run's outcomes played through the real program, headless, on the edition's level: a quick death with
// the video offer and the countdown running out, the end-of-run popup, two replays and the diamond offer;
// three revives bought with 2 000 gold and the shop at the fourth; pause, exit and the map; and the ad
// stand-in failing, staying silent or cut short.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using zindo::test::runProgram;

constexpr std::int64_t kStartMs = 1767225600000;  // the headless clock's start

// Stage points at 854 x 480 (a 569 x 320 stage).
const char* const kPlay = "tap 284 243";         // the title's play button, below the social button
const char* const kCoinRevive = "tap 284 275";   // the offer's coin button, in both layouts
const char* const kVideoRevive = "tap 284 206";  // the offer's video button
const char* const kReplay = "tap 391 281";       // the end-of-run popup's replay button
const char* const kHudPause = "tap 30 288";      // the HUD's pause button
const char* const kMenuReplay = "tap 40 89";     // the pause menu's replay button
const char* const kMenuExit = "tap 40 288";      // the pause menu's exit button

struct Record {
    int frame;
    std::string type;
    std::string name;
    nlohmann::json params;
};

// The revive offer's video choice with the ad stand-in scripted to fail, stay silent or be cut short.
struct VideoCase {
    const char* services;
    bool revived;  // a video revive follows
    int backAt;    // when the alert is up and the back key cancels it (0: no alert)
    int frames;
};

class RunOutcomeProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = fs::path(ZINDO_APP_DIR) / "zindohop";
        ASSERT_TRUE(fs::exists(program)) << program << " is not built";
        dir = fs::temp_directory_path() / ("zindo_outcomes_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        // The pictures stay for a look, in one folder for every test of this file.
        const fs::path pictures = fs::temp_directory_path() / "zindo_outcome_pictures";
        fs::create_directories(pictures);
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() == ".png") {
                fs::copy_file(entry.path(), pictures / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        if (!HasFailure()) {
            fs::remove_all(dir);
        }
    }
    // The first frames every run shares: the title's play, the end of the first tutorial pause, and a jump
    // that sends the hero to his death near the start.
    static std::vector<std::string> quickDeath() {
        return {std::string("20 ") + kPlay, "130 tap 284 160", "170 tap 284 160"};
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    void gold(int amount, const std::string& checkPoints = "-1;-1;-1;-1;-1;-1;-1;-1;-1") {
        nlohmann::json data = {{"FBD", 0},
                               {"FVD", 0},
                               {"checkPoint", checkPoints},
                               {"creationDay", kStartMs},
                               {"diamondLevel", 0},
                               {"gamePlayed", 0},
                               {"gold", amount},
                               {"highScore", 0},
                               {"magnetLevel", 0},
                               {"nuboOfferClaimed", false},
                               {"payableCheckPoint", ""}};
        nlohmann::json state = {
            {"data", data}, {"playedTime", 0}, {"playerTag", ""}, {"username", ""}, {"version", 0}};
        std::ofstream(dir / "data" / "orvidStateList.json")
            << nlohmann::json{{"lastState", state.dump()}}.dump();
    }
    int run(const std::vector<std::string>& script, int frames, std::vector<std::string> extra = {}) {
        std::string text;
        for (const auto& line : script) {
            text += line + "\n";
        }
        write("script.txt", text);
        std::vector<std::string> args = {program.string(), "--headless",
                                         "--frames",       std::to_string(frames),
                                         "--seed",         "1",
                                         "--data-dir",     (dir / "data").string(),
                                         "--script",       (dir / "script.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runProgram(args);
    }
    std::vector<Record> analytics() const {
        std::vector<Record> out;
        std::ifstream in(dir / "data" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            out.push_back({static_cast<int>((j.value("at", kStartMs) - kStartMs) * 60 / 1000),
                           j.value("type", ""), j.value("name", ""),
                           j.value("params", nlohmann::json::object())});
        }
        return out;
    }
    std::vector<Record> named(const std::string& name, const std::string& type = "") const {
        std::vector<Record> out;
        for (const auto& r : analytics()) {
            if (r.name == name && (type.empty() || r.type == type)) {
                out.push_back(r);
            }
        }
        return out;
    }
    int savedGold() const {
        std::ifstream in(dir / "data" / "orvidStateList.json");
        const auto file = nlohmann::json::parse(in);
        return nlohmann::json::parse(file.at("lastState").get<std::string>())
            .at("data")
            .at("gold")
            .get<int>();
    }
    std::string shot(int frame, const std::string& name) const {
        return std::to_string(frame) + ":" + (dir / (name + ".png")).string();
    }

    void videoCase(const VideoCase& c);

    fs::path program;
    fs::path dir;
};

TEST_F(RunOutcomeProgramTest, QuickDeathCountdownPopupTwoReplaysAndTheDiamondOffer) {
    auto script = quickDeath();
    script.push_back(std::string("600 ") + kReplay);      // game 1 ends: replay, no offer
    script.push_back(std::string("720 ") + kHudPause);    // game 2: pause ...
    script.push_back(std::string("760 ") + kMenuReplay);  // ... and replay: the diamond offer
    ASSERT_EQ(run(script, 840,
                  {"--screenshot-at", shot(300, "revive_offer_video"), "--screenshot-at",
                   shot(528, "popup_counting"), "--screenshot-at", shot(590, "end_popup"), "--screenshot-at",
                   shot(835, "diamond_offer")}),
              0);
    EXPECT_TRUE(named("revive").empty()) << "no revive taken";
    const auto complete = named("gameComplete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_GT(complete[0].frame, 250 + 180) << "after the 3-second countdown";
    EXPECT_EQ(complete[0].params.value("isLog", true), false);
    EXPECT_EQ(named("playGame", "timedStart").size(), 2u);
    // Game 1 ended; game 2's restart waits for the offer, its timed event still runs.
    EXPECT_EQ(named("playGame", "timedEnd").size(), 1u);
    EXPECT_EQ(named("Btn_Replay").size(), 1u);
    ASSERT_EQ(named("Popup_Diamond").size(), 1u) << "the diamond offer when the third game would start";
    EXPECT_GT(named("Popup_Diamond")[0].frame, 755);
    EXPECT_TRUE(named("Popup_Magnet").empty());
    for (const char* picture : {"revive_offer_video", "popup_counting", "end_popup", "diamond_offer"}) {
        EXPECT_TRUE(fs::exists(dir / (std::string(picture) + ".png"))) << picture;
    }
    // The popup was still counting at frame 528 and had counted up by 590.
    EXPECT_GT(zindo::test::differingPixels(dir / "popup_counting.png", dir / "end_popup.png"), 100u);
}

// From checkpoint 1, where no coin lies on the way down, each jump at the wheel's same turn ends in a fall:
// the gold moves by the revive prices alone. Runs cut just after each purchase read the saved gold then.
TEST_F(RunOutcomeProgramTest, TwoThousandGoldBuysThreeRevivesAndTheFourthOpensTheShop) {
    const std::vector<std::string> script = {
        std::string("20 ") + kPlay,         // the title's play leads to the map (checkpoint 1 reached) ...
        "70 tap 284 160",                   // ... which opens on checkpoint 1: the run starts there
        "200 tap 284 160",                  // a jump into the void
        std::string("300 ") + kCoinRevive,  // 150
        "500 tap 284 160",                  // the checkpoint wheel has turned once: the same fall
        std::string("600 ") + kCoinRevive,  // 300
        "800 tap 284 160",
        std::string("900 ") + kCoinRevive,  // 600
        "1100 tap 284 160",
        std::string("1200 ") + kCoinRevive,  // 1 000 with 950: the shop
        "1300 tap 548 20"};                  // the shop's close button: the offer counts down again
    const std::pair<int, int> afterEach[] = {{310, 1850}, {610, 1550}, {910, 950}};
    int bought = 0;
    for (const auto& [frames, expected] : afterEach) {
        SCOPED_TRACE(frames);
        gold(2000, "2;-1;-1;-1;-1;-1;-1;-1;-1");
        fs::remove(dir / "data" / "analytics.jsonl");
        ASSERT_EQ(run(script, frames, {"--size", "285x160"}), 0);
        EXPECT_EQ(savedGold(), expected);
        EXPECT_EQ(named("revive").size(), static_cast<std::size_t>(++bought));
    }
    gold(2000, "2;-1;-1;-1;-1;-1;-1;-1;-1");
    fs::remove(dir / "data" / "analytics.jsonl");
    ASSERT_EQ(
        run(script, 1600,
            // Half the pixels each way (the same 569 x 320 stage): the long run draws four times faster.
            {"--size", "427x240", "--screenshot-at", shot(560, "revive_offer_coins"), "--screenshot-at",
             shot(1250, "shop")}),
        0);
    const auto revives = named("revive");
    ASSERT_EQ(revives.size(), 3u);
    EXPECT_EQ(revives[0].params.value("price", 0), 150);
    EXPECT_EQ(revives[1].params.value("price", 0), 300);
    EXPECT_EQ(revives[2].params.value("price", 0), 600);
    const auto complete = named("gameComplete");
    ASSERT_EQ(complete.size(), 1u) << "after the shop the fresh countdown ran out";
    EXPECT_GT(complete[0].frame, 1300 + 180);
    EXPECT_EQ(complete[0].params.value("coins", -1), 0) << "no coin on the way: the gold moved by the prices";
    EXPECT_EQ(savedGold(), 950) << "the fourth revive, at 1 000, could not be paid";
}

TEST_F(RunOutcomeProgramTest, PauseExitReachesTheMap) {
    const std::vector<std::string> script = {std::string("20 ") + kPlay, std::string("110 ") + kHudPause,
                                             std::string("160 ") + kMenuExit};
    ASSERT_EQ(run(script, 400, {"--exit-on-screen", "map", "--screenshot-at", shot(150, "pause_menu")}), 0);
    EXPECT_EQ(named("playGame", "timedStart").size(), 1u);
    EXPECT_EQ(named("playGame", "timedEnd").size(), 1u);
    EXPECT_TRUE(named("gameComplete").empty());
    EXPECT_TRUE(fs::exists(dir / "pause_menu.png"));
}

void RunOutcomeProgramTest::videoCase(const VideoCase& c) {
    write("services.json", c.services);
    auto script = quickDeath();
    script.push_back(std::string("300 ") + kVideoRevive);
    if (c.backAt > 0) {
        // The alert is answered with the back key, which cancels the newest alert.
        script.push_back(std::to_string(c.backAt) + " back");
    } else {
        script.push_back(std::string("305 ") + kVideoRevive);  // on the video's panel: nothing more
    }
    ASSERT_EQ(run(script, c.frames, {"--size", "427x240", "--services", (dir / "services.json").string()}),
              0);
    const auto revives = named("revive");
    if (c.revived) {
        ASSERT_EQ(revives.size(), 1u);
        EXPECT_EQ(revives[0].params.value("price", ""), "video");
    } else {
        EXPECT_TRUE(revives.empty());
        EXPECT_EQ(named("gameComplete").size(), 1u) << "the offer came back and its countdown ended the run";
    }
    EXPECT_LE(named("rewardedVideoOnScreen", "timedStart").size(), 1u);
    EXPECT_EQ(named("rewardedVideoOnScreen", "timedStart").size(),
              named("rewardedVideoOnScreen", "timedEnd").size());
    for (const auto& r : analytics()) {
        EXPECT_NE(r.type, "error") << r.name;
    }
}

// No video could be fetched: the alert, cancelled with the back key, and a fresh countdown.
TEST_F(RunOutcomeProgramTest, NoVideoFetchedGivesTheAlertAndAFreshCountdown) {
    videoCase({R"({"ads": {"calls": {"fetchRewardedVideo": "failure"}}})", false, 330, 900});
}

// The video never shows: given up after 15 s, then the alert and a fresh countdown.
TEST_F(RunOutcomeProgramTest, ASilentVideoIsGivenUp) {
    videoCase({R"({"ads": {"calls": {"showRewardedVideo": "silence"}}})", false, 1240, 1560});
}

TEST_F(RunOutcomeProgramTest, AVideoThatFailsToPlayGivesTheAlert) {
    videoCase({R"({"ads": {"calls": {"showRewardedVideo": "failure"}}})", false, 340, 900});
}

// No video and no alert the device could show: the countdown starts again at once.
TEST_F(RunOutcomeProgramTest, NoVideoAndNoDialogsTheCountdownGoesOn) {
    videoCase({R"({"ads": {"calls": {"fetchRewardedVideo": "failure"}}, "dialogs": {"supported": false}})",
               false, 0, 900});
}

// The player closes it early: a revive all the same.
TEST_F(RunOutcomeProgramTest, AVideoClosedEarlyStillRevives) {
    videoCase({R"({"ads": {"calls": {"showRewardedVideo": "cancel"}}})", true, 0, 900});
}

}  // namespace
