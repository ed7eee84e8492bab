#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "game/core/physics/Player.h"

#include "game/core/level/LevelGenerator.h"
#include "support/ProgramRun.h"
#include "support/level/LevelBot.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<LevelInfo> editionLevel() {
    std::ifstream in(std::string(ZINDO_APP_DIR) + "/levels/orvid.json");
    EXPECT_TRUE(in.good()) << "the baked level is missing";
    return LevelGenerator::generateLevelInfo(nlohmann::json::parse(in));
}

TEST(LevelBot, EachCheckPointStartReachesTheNext) {
    auto level = editionLevel();
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers the bot's look-ahead costs some ten times more: two starts keep it in its time.
    const std::set<int> starts = {1, 5};
#else
    const std::set<int> starts = {1, 2, 3, 4, 5, 6, 7, 8};
#endif
    for (int start : starts) {
        const std::string goal = "check_" + std::to_string(start);
        test::LevelBot bot(*level, start, goal);
        std::string why;
        EXPECT_TRUE(bot.play(60 * 90, why)) << "from checkpoint " << start << ": " << why;
    }
}

TEST(LevelBot, PlaysFromTheStartToTheNinthCheckPoint) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the whole run replays some ten million frames; the checkpoint starts cover it here";
#endif
    auto level = editionLevel();
    test::LevelBot bot(*level, 0, "check_8");
    std::string why;
    EXPECT_TRUE(bot.play(60 * 900, why)) << why;
    std::printf("bot: %zu taps, %ld frames simulated ahead\n", bot.taps().size(), bot.simulatedFrames());

    // The same taps as a script of the program (its frame n runs the core's step n - 1), played by the
    // program itself on the level file: the hero must reach the ninth checkpoint there too, never dying.
    const fs::path dir = fs::temp_directory_path() / ("zindo_level_bot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "orvid_bot_script.txt";
    {
        std::ofstream out(script);
        out << "# taps of the level bot, from the start to the ninth checkpoint\n";
        for (int tap : bot.taps()) {
            out << tap + 1 << " tap 284 60\n";
        }
    }
    std::printf("bot: script in %s\n", script.string().c_str());
    const int frames = (bot.taps().empty() ? 0 : *bot.taps().rbegin()) + 600;
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    // 720 x 480 gives the program the bot's view, 480 points wide.
    ASSERT_EQ(test::runProgram({program.string(), "--headless", "--size", "720x480", "--frames",
                                std::to_string(frames), "--data-dir", (dir / "data").string(), "--play-level",
                                (fs::path(ZINDO_APP_DIR) / "levels" / "orvid.json").string(), "--script",
                                script.string()}),
              0);
    std::ifstream log(dir / "data" / "zindohop.log");
    ASSERT_TRUE(log.good()) << "the program wrote no log";
    std::string line;
    bool reachedGoal = false;
    while (std::getline(log, line)) {
        EXPECT_EQ(line.find("the hero died"), std::string::npos) << line;
        reachedGoal = reachedGoal || line.find("the hero reached check_8") != std::string::npos;
    }
    EXPECT_TRUE(reachedGoal) << "the program's run never reached check_8 with the bot's taps";
}

}  // namespace
}  // namespace zindo
