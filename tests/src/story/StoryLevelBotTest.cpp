#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/level/LevelGenerator.h"
#include "story/StoryController.h"
#include "support/level/LevelBot.h"

namespace zindo {
namespace {

using nlohmann::json;

json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file << " is missing";
    return in.good() ? json::parse(in) : json();
}

// Every story level that is not coming soon is played to its end wheel by the bot, within the level's gold
// time: the gold times were set from these runs. The bot's times are written beside the baked assets
// (story_bot_times_<W>_<half>.json) for the worlds-file generator to read. Each world is played in two
// halves, so that the runs share the machine's cores.
class StoryLevelBot : public testing::TestWithParam<int> {};

TEST_P(StoryLevelBot, EveryLevelOfTheWorldIsFinishedWithinItsGoldTime) {
    const int w = GetParam() / 2;
    const int half = GetParam() % 2;
#if defined(__SANITIZE_ADDRESS__)
    if (half == 1) {
        GTEST_SKIP() << "under the sanitizers the first level of each world stands for the rest";
    }
#endif
    const json worlds = readJson(std::filesystem::path(ZINDO_APP_DIR) / story::StoryController::WORLDS_FILE);
    ASSERT_TRUE(worlds.contains("worlds"));
    ASSERT_LT(w, static_cast<int>(worlds["worlds"].size()));
    const auto& levels = worlds["worlds"][static_cast<std::size_t>(w)]["levels"];
    json times = json::object();
    std::vector<json> playable;
    for (const auto& entry : levels) {
        if (!entry.value("soon", false)) {
            playable.push_back(entry);
        }
    }
    const std::size_t from = half == 0 ? 0 : playable.size() / 2;
    const std::size_t to = half == 0 ? playable.size() / 2 : playable.size();
    int played = 0;
    for (std::size_t i = from; i < to; ++i) {
        const json& entry = playable[i];
#if defined(__SANITIZE_ADDRESS__)
        // The bot replays each level thousands of times; under the sanitizers one level a half stands for
        // the rest, which the normal build plays in full.
        if (played > 0) {
            break;
        }
#endif
        const std::string key = "level" + std::to_string(w + 1) + "_" + entry["label"].get<std::string>();
        SCOPED_TRACE(key);
        ++played;
        auto level = LevelGenerator::generateLevelInfo(
            readJson(std::filesystem::path(ZINDO_APP_DIR) / "levels" / (key + ".json")));
        test::LevelBot bot(*level, 0, "end_0");
        std::string why;
        if (!bot.play(60 * 120, why)) {
            ADD_FAILURE() << key << ": " << why;
            continue;
        }
        // The bot's taps once more, to the win, for the time the level screen would record.
        test::LevelRun run(*level, 0);
        while (!run.won() && !run.dead() && run.frame() < 60 * 120) {
            run.step(bot.taps().contains(run.frame()));
        }
        ASSERT_TRUE(run.won()) << key << ": the replayed taps do not win";
        const std::int64_t time = run.controller().getPlayedTime();
        times[key] = time;
        EXPECT_LE(time, entry["goldTime"].get<std::int64_t>()) << key << ": the bot is slower than gold";
        EXPECT_GT(time, 0);
#if !defined(__SANITIZE_ADDRESS__)
        // The taps as a script of the program (its frame n runs the core's step n - 1), to watch the run:
        //   zindohop --size 720x480 --play-level levels/level2_7.json --script
        //   ../story_bot_scripts/level2_7.txt
        const auto scripts = std::filesystem::path(ZINDO_APP_DIR).parent_path() / "story_bot_scripts";
        std::filesystem::create_directories(scripts);
        std::ofstream script(scripts / (key + ".txt"));
        script << "# taps of the level bot, from the start to the end wheel (" << run.frame() << " frames)\n";
        for (int tap : bot.taps()) {
            script << tap + 1 << " tap 284 60\n";
        }
#endif
    }
    EXPECT_GT(played, 0);
#if !defined(__SANITIZE_ADDRESS__)
    std::ofstream out(std::string(ZINDO_APP_DIR) + "/../story_bot_times_" + std::to_string(w + 1) + "_" +
                      std::to_string(half + 1) + ".json");
    out << times.dump(1) << '\n';
#endif
}

INSTANTIATE_TEST_SUITE_P(Worlds, StoryLevelBot, testing::Range(0, 10),
                         [](const testing::TestParamInfo<int>& info) {
                             return "World" + std::to_string(info.param / 2 + 1) + "Half" +
                                    std::to_string(info.param % 2 + 1);
                         });

}  // namespace
}  // namespace zindo
