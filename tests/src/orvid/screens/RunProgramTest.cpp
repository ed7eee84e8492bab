// The run through the real program, headless: a newcomer taps play on the title and plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvid/data/ZindoDataManager.h"
#include "platform/display/ImageDecoder.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/ManualTimeSource.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace zindo::orvid {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so a missing log fails the search made in it
// instead of throwing.
std::string text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Pixels whose colour differs from the picture's first one.
std::size_t varied(const fs::path& png) {
    const auto picture = fw::ImageDecoder::decodeFile(png.string());
    std::size_t n = 0;
    // Four bytes make a pixel. The bound skips an incomplete last pixel and keeps an empty picture
    // from having its first pixel read: the count is then 0.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        // Alpha is left out: a pixel counts once, however many of its three colour channels
        // differ.
        n += picture.rgba[i] != picture.rgba[0] || picture.rgba[i + 1] != picture.rgba[1] ||
                     picture.rgba[i + 2] != picture.rgba[2]
                 ? 1
                 : 0;
    }
    return n;
}

TEST(RunProgramTest, ANewcomerTapsPlayAndTheRunCollectsCoins) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    test::ScratchFolder dir("zindo_run_program");
    const fs::path data = dir / "data";
    const fs::path script = dir / "taps.txt";
    // Play on the title; the first tap ends the coin bubble's pause, the next ones jump; the back key
    // pauses the run (which banks its coins).
    test::ScratchFolder::writeFile(script,
                                   "150 tap 284 243\n"
                                   "320 tap 284 160\n"
                                   "345 tap 284 160\n"
                                   "380 tap 284 160\n"
                                   "420 back\n");
    // Taken at frame 300, before the tap at 320 ends the pause; the second picture, at 428, falls
    // between the back key at 420 and the run's end at 430.
    const fs::path tutorial = dir / "tutorial.png";
    const fs::path paused = dir / "paused.png";
    ASSERT_EQ(
        test::runProgram({program.string(), "--headless", "--render", "shots", "--frames", "430", "--seed",
                          "3", "--data-dir", data.string(), "--script", script.string(), "--screenshot-at",
                          "300:" + tutorial.string(), "--screenshot-at", "428:" + paused.string()}),
        0);

    // The headless clock's start, in milliseconds.
    fw::ManualTimeSource time(1767225600000);
    // A new manager over the program's own data folder: the checks see what was stored there, not
    // what the ended process held in memory.
    ZindoDataManager saved(std::make_shared<fw::LocalStorage>(data), time);
    saved.regenerateLocalState();
    EXPECT_GT(saved.getGoldAmount(), 150) << "coins were collected and banked";
    EXPECT_GE(saved.getNumGame(), 1) << "the run was counted";
    // The search is on raw text, so key order, spacing and the empty params must all match
    // exactly.
    const std::string analytics = text(data / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"name\":\"playGame\",\"params\":{},\"type\":\"timedStart\""),
              std::string::npos)
        << analytics;
    for (const auto& shot : {tutorial, paused}) {
        ASSERT_TRUE(fs::exists(shot)) << shot;
        // A quarter of 854 x 480 is 102480 pixels; a picture of one flat colour would count 0.
        EXPECT_GT(varied(shot), 854u * 480u / 4) << shot << " shows no game";
    }
    // At least one pixel in twenty, 20496, must be exceeded, so a small animation alone is not
    // enough.
    EXPECT_GT(test::differingPixels(tutorial, paused), 854u * 480u / 20) << "the run moved on";
}

}  // namespace
}  // namespace zindo::orvid
