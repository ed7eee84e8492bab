// The friends ranking popup through the program itself: the developer switch lays it over the title, the
// local social network logs the player in and answers the scores reading, well or badly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;

TEST(RankingProgramTest, ThePopupShowsTheReadingOrTheRetryAndNeverCrashes) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    const fs::path fixtures = fs::path(ZINDO_FIXTURES_DIR) / "ranking";
    const fs::path dir = fs::temp_directory_path() / ("zindo_ranking_" + std::to_string(::getpid()));
    fs::create_directories(dir);

    // Ten thousand friends: a list over the social client's limit, read as a failed reading.
    {
        std::ifstream in(fixtures / "nine_friends.json");
        auto services = nlohmann::json::parse(in);
        auto& friends = services["social"]["friends"];
        friends = nlohmann::json::array();
        for (int i = 0; i < 10000; ++i) {
            friends.push_back({{"id", std::to_string(1000 + i)},
                               {"name", "Ami " + std::to_string(i)},
                               {"first_name", "Ami"},
                               {"score", i},
                               {"installed", true}});
        }
        std::ofstream(dir / "ten_thousand_friends.json") << services.dump();
    }

    struct Case {
        const char* name;
        fs::path services;
        const char* golden;  // the picture it must show, or nullptr: only a clean run
    };
    const Case cases[] = {
        {"nine friends with their pictures", fixtures / "nine_friends.json", "ranking_program"},
        {"a scores reply that is not JSON", fixtures / "scores_not_json.json", "ranking_program_retry"},
        {"duplicate ids, a nameless friend, huge and negative distances", fixtures / "odd_scores.json",
         nullptr},
        {"ten thousand friends", dir / "ten_thousand_friends.json", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / (std::string("data_") + std::to_string(&c - cases));
        fs::create_directories(data);
        std::ofstream(data / "settings.json") << R"({"FB_APP_ID": 123456789, "FB_NAMESPACE": "zindohop"})";
        const fs::path shot = dir / (std::string("shot_") + std::to_string(&c - cases) + ".png");
        // Exit code 0: no uncaught error (3) and the picture was written.
        ASSERT_EQ(test::runProgram({program.string(), "--headless", "--frames", "300", "--seed", "5",
                                    "--data-dir", data.string(), "--services", c.services.string(),
                                    "--show-popup", "ranking", "--screenshot-at", "300:" + shot.string()}),
                  0);
        ASSERT_TRUE(fs::exists(shot));
        if (!c.golden) {
            continue;
        }
        const fs::path golden = fs::path(ZINDO_GOLDEN_DIR) / (std::string(c.golden) + ".png");
        if (std::getenv("ZINDO_UPDATE_GOLDEN") != nullptr) {
            fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(fs::exists(golden)) << golden;
        EXPECT_LE(test::differingPixels(golden, shot), 854u * 480u / 200u);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zindo
