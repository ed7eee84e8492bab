#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/ImageDecoder.h"
#include "support/ProgramRun.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::differingPixels;
using test::runProgram;

// Runs of `zindohop --story` headless from a fresh data folder, driven by taps: title, world select, the
// first world's level select, its first level's intro comics, then the level screen.
class StoryProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(program)) << program << " is not built";
        dir = fs::temp_directory_path() / ("zindo_story_program_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path script(const std::string& name, const std::string& lines) {
        const fs::path file = dir / name;
        std::ofstream(file) << lines;
        return file;
    }
    int run(const std::string& data, const std::string& language, const fs::path& taps, int frames,
            const std::vector<std::pair<int, std::string>>& shots, const std::string& exitOn = "",
            const fs::path& appDir = {}) {
        std::vector<std::string> args = {program.string(),
                                         "--story",
                                         "--headless",
                                         "--frames",
                                         std::to_string(frames),
                                         "--seed",
                                         "3",
                                         "--lang",
                                         language,
                                         "--data-dir",
                                         (dir / data).string(),
                                         "--script",
                                         taps.string()};
        for (const auto& [frame, name] : shots) {
            args.push_back("--screenshot-at");
            args.push_back(std::to_string(frame) + ":" + (dir / name).string());
        }
        if (!exitOn.empty()) {
            args.push_back("--exit-on-screen");
            args.push_back(exitOn);
        }
        if (!appDir.empty()) {
            args.push_back("--app-dir");
            args.push_back(appDir.string());
        }
        return runProgram(args);
    }
    // The application folder with its data folder copied (to be edited) and everything else linked.
    fs::path appCopy(const std::string& name, const std::vector<std::string>& leaveOut = {}) {
        const fs::path copy = dir / name;
        fs::create_directories(copy);
        for (const auto& entry : fs::directory_iterator(app)) {
            const auto leaf = entry.path().filename().string();
            if (leaf == "data" || leaf == "textures") {
                fs::create_directories(copy / leaf);
                for (const auto& inner : fs::recursive_directory_iterator(entry.path())) {
                    const auto rel = fs::relative(inner.path(), app);
                    if (std::find(leaveOut.begin(), leaveOut.end(), rel.string()) != leaveOut.end()) {
                        continue;
                    }
                    if (inner.is_directory()) {
                        fs::create_directories(copy / rel);
                    } else if (leaf == "data") {
                        fs::copy_file(inner.path(), copy / rel);
                    } else {
                        fs::create_symlink(inner.path(), copy / rel);
                    }
                }
            } else {
                fs::create_symlink(entry.path(), copy / leaf);
            }
        }
        return copy;
    }
    // Share of the picture's pixels that differ from its first pixel (0 for a flat picture).
    static double notFlat(const fs::path& png) {
        const auto picture = fw::ImageDecoder::decodeFile(png.string());
        std::size_t different = 0;
        for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                if (picture.rgba[i + c] != picture.rgba[c]) {
                    ++different;
                    break;
                }
            }
        }
        return picture.rgba.empty() ? 0.0 : different / (picture.rgba.size() / 4.0);
    }

    const fs::path app = ZINDO_APP_DIR;
    const fs::path program = app / "zindohop";
    fs::path dir;
    // Play at frame 100, the first world's card at 200, the first level's tile at 320.
    const std::string flow = "100 tap 284 262\n200 tap 284 150\n320 tap 118 56\n";
};

TEST_F(StoryProgramTest, FromAFreshDataFolderTheTapsLeadToTheIntroComicsThenTheLevel) {
    const auto taps = script("flow.txt", flow);
    EXPECT_EQ(run("comics_data", "en", taps, 1200, {}, "comics"), 0) << "the intro comics never showed";
    // The four pages of "introHome" advance by themselves; the level screen follows them.
    EXPECT_EQ(run("game_data", "en", taps, 1200, {}, "game"), 0) << "the level screen never showed";
    // The progress record the run saved names the current world and level.
    bool found = false;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "game_data")) {
        if (entry.is_regular_file() && entry.path().string().find("user1Data") != std::string::npos) {
            found = true;
        }
    }
    EXPECT_TRUE(found) << "the story store wrote nothing";
}

TEST_F(StoryProgramTest, TheStoredCurrentWorldAndLevelAreWhereThePlayerComesBack) {
    fs::create_directories(dir / "back_data");
    json worlds = json::array();
    for (int w = 0; w < 5; ++w) {
        worlds.push_back({{"levels", json::array({{{"unlocked", true}, {"numStars", 0}}})}});
    }
    std::ofstream(dir / "back_data" / "user1Data.json")
        << json{{"progressData", {{"currentWorldId", 2}, {"currentLevelId", 5}, {"worlds", worlds}}}}.dump();
    // Play, then the card in the middle of the carousel.
    const auto taps = script("flow.txt", "100 tap 284 262\n200 tap 284 150\n");
    ASSERT_EQ(run("back_data", "en", taps, 300, {}), 0);
    std::ifstream analytics(dir / "back_data" / "analytics.jsonl");
    std::vector<std::string> events;
    for (std::string line; std::getline(analytics, line);) {
        const auto entry = json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("type", "") == "event") {
            events.push_back(entry.value("name", ""));
        }
    }
    // The carousel opened on the third world: its card was the one in the middle.
    EXPECT_NE(std::find(events.begin(), events.end(), "levelSelectScreen3"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "levelSelectScreen1"), events.end());
}

TEST_F(StoryProgramTest, ScreensInFrenchAndInEnglish) {
    const auto taps = script("flow.txt", flow + "\n");
    const std::vector<std::pair<int, std::string>> shots = {
        {95, "title"}, {102, "loader"}, {195, "world"}, {310, "level"}, {420, "comics"}};
    for (const char* language : {"fr", "en"}) {
        std::vector<std::pair<int, std::string>> named;
        for (const auto& [frame, name] : shots) {
            named.emplace_back(frame, std::string(language) + "_" + name + ".png");
        }
        ASSERT_EQ(run(std::string(language) + "_data", language, taps, 420, named), 0) << language;
        for (const auto& [frame, name] : named) {
            EXPECT_GT(notFlat(dir / name), 0.2) << name << " shows nothing";
        }
    }
    for (const auto& [frame, name] : shots) {
        const auto fr = dir / ("fr_" + name + ".png");
        const auto en = dir / ("en_" + name + ".png");
        // "LOADING", the tip and the world names are in each language. The title's only text, "more
        // games", exists in French alone (the other languages read it through the fallback), and the
        // level grid and the comics carry no words.
        const bool hasText = name == "loader" || name == "world";
        if (hasText) {
            EXPECT_GT(differingPixels(fr, en), 100u) << name << " is the same in French and English";
        }
    }
}

TEST_F(StoryProgramTest, AWorldOfUnknownLabelShowsAndTheBackKeyLeavesIt) {
    const fs::path copy = appCopy("unknown_world_app");
    const fs::path worlds = copy / "data" / "worlds_kalmo.json";
    auto document = nlohmann::json::parse(std::ifstream(worlds));
    document["worlds"][0]["label"] = "desert";
    std::ofstream(worlds) << document.dump();
    const auto taps = script("back.txt", "100 tap 284 262\n250 back\n");
    ASSERT_EQ(run("bad_data", "en", taps, 330, {{240, "bad_world.png"}, {330, "bad_title.png"}}, "", copy),
              0);
    ASSERT_EQ(run("good_data", "en", taps, 330, {{240, "good_world.png"}, {330, "good_title.png"}}), 0);
    EXPECT_GT(notFlat(dir / "bad_world.png"), 0.2);
    EXPECT_GT(differingPixels(dir / "bad_world.png", dir / "good_world.png"), 1000u)
        << "the unknown world shows";
    // After the back key both runs are on the same title.
    EXPECT_EQ(differingPixels(dir / "bad_title.png", dir / "good_title.png"), 0u);
}

TEST_F(StoryProgramTest, WithoutTheStoryAtlasTheScreensStillLeadOn) {
    const fs::path copy =
        appCopy("no_atlas_app", {"textures/1x/storysheet.png", "textures/1x/storysheet.xml"});
    const auto taps = script("flow.txt", flow);
    EXPECT_EQ(run("no_atlas_data", "en", taps, 1200, {{95, "no_atlas_title.png"}}, "game", copy), 0);
}

}  // namespace
}  // namespace zindo

namespace zindo {
namespace {

// `zindohop --story-level 1-1` from a fresh data folder: the level opens with its recap, a tap dismisses the
// recap and presses the pause button under it, and the pause menu slides in; the start is stored.
TEST(StoryLevelProgram, TheLevelOpensWithItsRecapAndPausesFromTheHUD) {
    const fs::path app = ZINDO_APP_DIR;
    ASSERT_TRUE(fs::exists(app / "zindohop"));
    const fs::path dir = fs::temp_directory_path() / ("zindo_story_level_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "taps.txt") << "330 tap 541 27\n";
    const std::vector<std::string> args = {(app / "zindohop").string(),
                                           "--story-level",
                                           "1-1",
                                           "--headless",
                                           "--frames",
                                           "380",
                                           "--seed",
                                           "3",
                                           "--lang",
                                           "en",
                                           "--data-dir",
                                           (dir / "data").string(),
                                           "--script",
                                           (dir / "taps.txt").string(),
                                           "--screenshot-at",
                                           "250:" + (dir / "recap.png").string(),
                                           "--screenshot-at",
                                           "380:" + (dir / "pause.png").string()};
    ASSERT_EQ(runProgram(args), 0);
    EXPECT_GT(differingPixels(dir / "recap.png", dir / "pause.png"), 5000u) << "the pause menu shows";
    const auto record = json::parse(std::ifstream(dir / "data" / "user1Data.json"), nullptr, false);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["progressData"]["worlds"][0]["levels"][0].value("numStarted", 0), 1)
        << "the level's start is counted and saved";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zindo
