#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/ProgramRun.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;

// A story level played with the developer switch stands before its world's backdrop, which the program
// takes from the story model and the worlds file; the same level under a name that is no story level keeps
// the plain sky.
TEST(StoryLevelProgramTest, AStoryLevelIsPlayedBeforeItsWorldsBackdrop) {
    const fs::path app = ZINDO_APP_DIR;
    const fs::path program = app / "zindohop";
    const fs::path level = app / "levels" / "level2_1.json";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    ASSERT_TRUE(fs::exists(level)) << level << " is not baked";
    const fs::path dir = fs::temp_directory_path() / ("zindo_story_level_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path plain = dir / "plain.json";
    fs::copy_file(level, plain, fs::copy_options::overwrite_existing);
    const fs::path forest = dir / "forest.png";
    const fs::path sky = dir / "sky.png";
    for (const auto& [file, shot] : {std::pair{level, forest}, std::pair{plain, sky}}) {
        ASSERT_EQ(test::runProgram({program.string(), "--headless", "--play-level", file.string(), "--frames",
                                    "5", "--screenshot-at", "5:" + shot.string()}),
                  0);
        ASSERT_TRUE(fs::exists(shot));
    }
    EXPECT_GT(test::differingPixels(forest, sky), 854u * 480u / 3) << "the backdrop is missing";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zindo
