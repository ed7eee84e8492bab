#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/ImageDecoder.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using zindo::test::differingPixels;
using zindo::test::runProgram;

// The game started headless at 854 x 480: the splash with its bar (frame 4), the title (frame 21, two
// frames after the first queue with every language's fonts has loaded four files a frame), then a tap on
// play and the loader screen while the run's assets load (frame 29). Each picture must
// match the stored one within a small tolerance, and two runs must give the same files.
TEST(GoldenStartUpTest, SplashTitleAndLoaderMatchTheStoredPictures) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    const fs::path script = fs::path(ZINDO_GOLDEN_DIR) / "startup_taps.txt";
    const fs::path dir = fs::temp_directory_path() / ("zindo_golden_startup_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::vector<std::pair<int, std::string>> shots = {
        {4, "startup_splash"}, {21, "startup_title"}, {29, "startup_loader"}};
    for (const char* run : {"first", "second"}) {
        std::vector<std::string> args = {program.string(), "--headless",
                                         "--frames",       "29",
                                         "--seed",         "1",
                                         "--data-dir",     (dir / (std::string(run) + "_data")).string(),
                                         "--script",       script.string()};
        for (const auto& [frame, name] : shots) {
            args.push_back("--screenshot-at");
            args.push_back(std::to_string(frame) + ":" +
                           (dir / (std::string(run) + "_" + name + ".png")).string());
        }
        ASSERT_EQ(runProgram(args), 0);
    }
    for (const auto& [frame, name] : shots) {
        SCOPED_TRACE(name);
        const fs::path first = dir / ("first_" + name + ".png");
        const fs::path golden = fs::path(ZINDO_GOLDEN_DIR) / (name + ".png");
        EXPECT_EQ(zindo::test::fileBytes(first), zindo::test::fileBytes(dir / ("second_" + name + ".png")))
            << "two runs gave different files";
        if (std::getenv("ZINDO_UPDATE_GOLDEN") != nullptr) {
            fs::copy_file(first, golden, fs::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(fs::exists(golden)) << golden;
        // 0.5 % of the pixels may differ (font rasterisation and JPEG decoding across library versions).
        EXPECT_LE(differingPixels(golden, first), 854u * 480u / 200u);
    }
    fs::remove_all(dir);
}

}  // namespace

namespace {

// --exit-on-screen ends the run as soon as the screen shows, and fails a run where it never does.
TEST(ExitOnScreenTest, EndsWhenTheScreenShowsAndFailsWhenItNeverDoes) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    const fs::path dir = fs::temp_directory_path() / ("zindo_exit_" + std::to_string(::getpid()));
    const fs::path shot = dir / "last.png";
    fs::create_directories(dir);
    // Title shows near frame 14: the screenshot asked for frame 200 is never taken.
    EXPECT_EQ(runProgram({program.string(), "--headless", "--exit-on-screen", "title", "--frames", "200",
                          "--data-dir", (dir / "a").string(), "--screenshot-at", "200:" + shot.string()}),
              0);
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_EQ(runProgram({program.string(), "--headless", "--exit-on-screen", "map", "--frames", "30",
                          "--data-dir", (dir / "b").string()}),
              4);
    fs::remove_all(dir);
}

}  // namespace
