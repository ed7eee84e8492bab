#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <cmath>
#include <fstream>
#include <set>
#include "game/core/physics/Player.h"

#include "game/core/level/LevelGenerator.h"
#include "support/level/LevelBot.h"

namespace zindo {
namespace {

std::shared_ptr<LevelInfo> editionLevel() {
    std::ifstream in(std::string(ZINDO_APP_DIR) + "/levels/orvid.json");
    EXPECT_TRUE(in.good()) << "the baked level is missing";
    return LevelGenerator::generateLevelInfo(nlohmann::json::parse(in));
}

TEST(LevelBot, EachCheckPointStartReachesTheNext) {
    auto level = editionLevel();
    for (int start = 1; start <= 8; ++start) {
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
    // The same taps as a script of the program (its frame n runs the core's step n - 1), to watch the run:
    //   zindohop --play-level levels/orvid.json --script orvid_bot_script.txt
    std::ofstream script(std::string(ZINDO_APP_DIR) + "/../orvid_bot_script.txt");
    script << "# taps of the level bot, from the start to the ninth checkpoint\n";
    for (int tap : bot.taps()) {
        script << tap + 1 << " tap 284 60\n";
    }
}

}  // namespace
}  // namespace zindo
