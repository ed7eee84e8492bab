#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/GameController.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/physics/Player.h"
#include "platform/core/EventType.h"
#include "platform/display/ImageDecoder.h"
#include "support/ProgramRun.h"
#include "support/level/LevelBot.h"
#include "support/level/LevelRun.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// `zindohop --story-level 1-1` played through its recap to the end wheel by taps of the level bot: the
// complete popup, next into level 2 in place, the stored record; and a death that starts the level again.
// The recap is dismissed by a tap at kRelease; that touch stays on the recap, and the level's first step
// runs in the same frame, so the core's step n runs in the program's frame kRelease + n.
constexpr int kRelease = 150;

json readJson(const fs::path& file) {
    std::ifstream in(file);
    return in ? json::parse(in, nullptr, false) : json();
}

std::shared_ptr<LevelInfo> level(const std::string& name) {
    // The level files baked beside the program.
    return LevelGenerator::generateLevelInfo(readJson(fs::path(ZINDO_APP_DIR) / "levels" / name));
}

class StoryLevelPlayProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(app / "zindohop"));
        dir = fs::temp_directory_path() / ("zindo_story_play_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (std::getenv("ZINDO_KEEP_SHOTS") == nullptr) {
            fs::remove_all(dir);
        }
    }

    // Runs the level from a fresh data folder with these script lines; screenshots by frame.
    int run(const std::string& lines, int frames, const std::vector<std::pair<int, std::string>>& shots,
            const std::string& language = "en", const fs::path& appDir = {}, const std::string& exitOn = "") {
        std::ofstream(dir / "taps.txt") << lines;
        // A small window: the software renderer draws a quarter of the pixels, the stage stays 569 x 320.
        std::vector<std::string> args = {(app / "zindohop").string(),
                                         "--story-level",
                                         "1-1",
                                         "--headless",
                                         "--size",
                                         "427x240",
                                         "--frames",
                                         std::to_string(frames),
                                         "--lang",
                                         language,
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--script",
                                         (dir / "taps.txt").string()};
        if (!appDir.empty()) {
            args.push_back("--app-dir");
            args.push_back(appDir.string());
        }
        for (const auto& [frame, name] : shots) {
            args.push_back("--screenshot-at");
            args.push_back(std::to_string(frame) + ":" + (dir / name).string());
        }
        if (!exitOn.empty()) {
            args.push_back("--exit-on-screen");
            args.push_back(exitOn);
        }
        return test::runProgram(args);
    }
    json record() { return readJson(dir / "data" / "user1Data.json"); }

    const fs::path app = ZINDO_APP_DIR;
    fs::path dir;
};

// The application folder with level 1-1 replaced by `level1_1` (everything else linked).
fs::path appWithLevel(const fs::path& app, const fs::path& copy, const std::string& level1_1) {
    fs::create_directories(copy / "levels");
    for (const auto& entry : fs::directory_iterator(app)) {
        if (entry.path().filename() != "levels") {
            fs::create_symlink(entry.path(), copy / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(app / "levels")) {
        if (entry.path().filename() != "level1_1.json") {
            fs::create_symlink(entry.path(), copy / "levels" / entry.path().filename());
        }
    }
    std::ofstream(copy / "levels" / "level1_1.json") << level1_1;
    return copy;
}

// The bot's run to the end wheel of level 1-1 with its coins moved onto the hero's way, so that it takes them
// all: the popup lights its three stars; next opens level 2 in place; the record keeps the result.
TEST_F(StoryLevelPlayProgram, TheLevelIsPlayedToItsEndAndNextOpensLevelTwo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "a whole level with its popup takes too long under the sanitizers; the shorter runs below "
           "play the same screen there";
#endif
    json file = readJson(app / "levels" / "level1_1.json");
    auto first = LevelGenerator::generateLevelInfo(file);
    ASSERT_TRUE(first);
    test::LevelBot bot(*first, 0, "end_0");
    std::string why;
    ASSERT_TRUE(bot.play(60 * 60, why)) << why;
    std::vector<json> way;
    {
        test::LevelRun replay(*first, 0);
        while (!replay.won() && !replay.dead() && replay.frame() < 60 * 60) {
            replay.step(bot.taps().contains(replay.frame()));
            if (replay.frame() % 100 == 50 && way.size() < 3) {
                const auto at = replay.controller().getHero()->getPosition();
                way.push_back({{"x", at.x}, {"y", at.y}});
            }
        }
        ASSERT_TRUE(replay.won());
        ASSERT_EQ(way.size(), 3u);
    }
    file["coinList"] = way;
    auto onTheWay = LevelGenerator::generateLevelInfo(file);
    test::LevelRun replay(*onTheWay, 0);
    int coins = 0;
    fw::listen(replay.controller(), GameController::COIN_COLLECTED, fw::ListenerKey(&coins, "count"),
               [&coins] { ++coins; });
    while (!replay.won() && !replay.dead() && replay.frame() < 60 * 60) {
        replay.step(bot.taps().contains(replay.frame()));
    }
    ASSERT_TRUE(replay.won()) << "the coins on the way changed the run";
    ASSERT_EQ(coins, 3);
    const fs::path copy = appWithLevel(app, dir / "app", file.dump());

    const int win = kRelease + replay.frame();
    std::ostringstream lines;
    lines << kRelease << " tap 284 160\n";
    for (int tap : bot.taps()) {
        lines << kRelease + tap << " tap 284 60\n";
    }
    // The popup: 1.5 s after the win it drops in 0.5 s; the gauge, the time count, the medal and the share
    // buttons follow within about 4 s. Its next button stands right of the middle of its bottom edge.
    const int landed = win + 90 + 30;
    const int popupDone = landed + 250;
    const int next = popupDone + 10;
    lines << next << " tap 374 264\n";
    const int recapTwo = next + 18 + 30 + 60;
    ASSERT_EQ(run(lines.str(), recapTwo + 5,
                  {{kRelease - 20, "recap.png"},
                   {kRelease + 120, "hud.png"},
                   {landed + 40, "popup_counting.png"},
                   {popupDone, "popup.png"},
                   {recapTwo, "recap2.png"}},
                  "en", copy),
              0);
    for (const char* shot : {"recap.png", "hud.png", "popup_counting.png", "popup.png", "recap2.png"}) {
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    }
    EXPECT_GT(test::differingPixels(dir / "hud.png", dir / "popup.png"), 427u * 240u / 4) << "no popup";
    EXPECT_GT(test::differingPixels(dir / "popup_counting.png", dir / "popup.png"), 500u)
        << "the popup's stars, rays and shares come after its landing";

    const json progress = record()["progressData"];
    ASSERT_TRUE(progress.is_object());
    const json& levels = progress["worlds"][0]["levels"];
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[0].value("numCompleted", 0), 1) << levels[0].dump();
    EXPECT_EQ(levels[0].value("numStars", -1), 3) << "every coin of the level was taken";
    EXPECT_EQ(levels[0].value("time", std::int64_t{0}), replay.controller().getPlayedTime())
        << "the stored time is the level clock's at the end wheel";
    EXPECT_GE(levels[0].value("medal", 0), 1) << "the bot beats the bronze time";
    EXPECT_TRUE(levels[1].value("unlocked", false)) << "the next level is unlocked";
    EXPECT_EQ(levels[1].value("numStarted", 0), 1) << "next played level 2 in place";
    EXPECT_EQ(progress.value("currentLevelId", -1), 1);
}

// A tap that throws the hero off the first wheel to his death: a moment later the level starts again, as
// the retry button would, and the start is counted.
TEST_F(StoryLevelPlayProgram, ADeathStartsTheLevelAgain) {
    auto first = level("level1_1.json");
    ASSERT_TRUE(first);
    int fatal = -1;
    int death = 0;
    for (int tap = 0; tap < 120 && fatal < 0; tap += 3) {
        test::LevelRun run(*first, 0);
        while (!run.dead() && !run.won() && run.frame() < tap + 240) {
            run.step(run.frame() == tap);
        }
        if (run.dead()) {
            fatal = tap;
            death = run.frame();
        }
    }
    ASSERT_GE(fatal, 0) << "no single tap of the first two seconds is fatal";
    std::ostringstream lines;
    lines << kRelease << " tap 284 160\n" << kRelease + fatal << " tap 284 60\n";
    const int restarted = kRelease + death + 60 + 18 + 30;
    ASSERT_EQ(run(lines.str(), restarted + 40, {{restarted + 40, "restarted.png"}}), 0);
    const json saved = record();
    const json& levels = saved["progressData"]["worlds"][0]["levels"];
    ASSERT_TRUE(levels.is_array());
    EXPECT_EQ(levels[0].value("numStarted", 0), 2) << "the death restarted the level";
    EXPECT_EQ(levels[0].value("numCompleted", 0), 0);
}

// A level file that cannot be parsed is named, and the player is led back to the level grid (never a black
// screen with a dead back key).
TEST_F(StoryLevelPlayProgram, AnUnreadableLevelFileLeadsBackToTheLevelGrid) {
    const fs::path copy = appWithLevel(app, dir / "app", "{\"wheelList\": [");
    EXPECT_EQ(run("", 400, {}, "en", copy, "level"), 0) << "the level grid never showed";
}

// Leaving the application pauses the level in play: once back, the pause menu shows over the stopped level,
// just as after the back key in the same frame.
TEST_F(StoryLevelPlayProgram, LeavingTheApplicationPausesTheLevel) {
    const int at = kRelease + 40;
    const std::string release = std::to_string(kRelease) + " tap 284 160\n";
    const auto shot = [&](const std::string& lines, const std::string& name) {
        fs::remove_all(dir / "data");
        EXPECT_EQ(run(release + lines, at + 70, {{at + 70, name}}), 0) << name;
    };
    shot(std::to_string(at) + " deactivate\n" + std::to_string(at + 30) + " activate\n", "away.png");
    shot(std::to_string(at) + " back\n", "back.png");
    shot("", "playing.png");
    // The pause panel covers the left of the picture (drifting planes elsewhere may differ).
    const auto panel = [](const fs::path& a, const fs::path& b) {
        const auto pa = fw::ImageDecoder::decodeFile(a.string());
        const auto pb = fw::ImageDecoder::decodeFile(b.string());
        if (pa.width != pb.width || pa.rgba.size() != pb.rgba.size() || pa.width < 70 ||
            pa.rgba.size() < static_cast<std::size_t>(pa.width) * 220 * 4) {
            return std::size_t{1} << 30;
        }
        std::size_t differing = 0;
        for (int y = 20; y < 220; ++y) {
            for (int x = 0; x < 70; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * pa.width + x) * 4;
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(pa.rgba[i + c] - pb.rgba[i + c]) > 8) {
                        ++differing;
                        break;
                    }
                }
            }
        }
        return differing;
    };
    EXPECT_LT(panel(dir / "away.png", dir / "back.png"), 50u)
        << "the level did not pause when the application was left";
    EXPECT_GT(panel(dir / "away.png", dir / "playing.png"), 5000u);
}

}  // namespace
}  // namespace zindo
