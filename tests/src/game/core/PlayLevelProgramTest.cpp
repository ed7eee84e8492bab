#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display/ImageDecoder.h"
#include "support/ProgramRun.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;

// The developer switch plays the edition's level headless on a bare screen: a tap makes the hero leave
// his first wheel, the run goes on, and the mid-run picture is the same on every run and shows the game
// (not one flat colour).
TEST(PlayLevelProgramTest, HeadlessRunOfTheLevelGivesTheSameMidRunPicture) {
    const fs::path app = ZINDO_APP_DIR;
    const fs::path program = app / "zindohop";
    const fs::path level = app / "levels" / "orvid.json";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    ASSERT_TRUE(fs::exists(level)) << level << " is not baked";
    const fs::path dir = fs::temp_directory_path() / ("zindo_play_level_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "taps.txt";
    {
        std::ofstream out(script);
        out << "40 tap 284 160\n100 tap 284 160\n";
    }
    std::vector<fs::path> shots = {dir / "first.png", dir / "second.png"};
    for (const auto& shot : shots) {
        ASSERT_EQ(test::runProgram({program.string(), "--headless", "--play-level", level.string(),
                                    "--frames", "150", "--seed", "3", "--script", script.string(), "--render",
                                    "shots", "--screenshot-at", "150:" + shot.string()}),
                  0);
        ASSERT_TRUE(fs::exists(shot));
    }
    EXPECT_EQ(test::fileBytes(shots[0]), test::fileBytes(shots[1])) << "two runs gave different pictures";

    const auto picture = fw::ImageDecoder::decodeFile(shots[0].string());
    EXPECT_EQ(picture.width, 854);
    EXPECT_EQ(picture.height, 480);
    std::size_t differentFromFirstPixel = 0;
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        if (picture.rgba[i] != picture.rgba[0] || picture.rgba[i + 1] != picture.rgba[1] ||
            picture.rgba[i + 2] != picture.rgba[2]) {
            ++differentFromFirstPixel;
        }
    }
    EXPECT_GT(differentFromFirstPixel, picture.rgba.size() / 4 / 20) << "the picture shows no game";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zindo
