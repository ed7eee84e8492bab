#include <gtest/gtest.h>
#include <unistd.h>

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
using zindo::test::runProgram;

// The headless program draws the engine test card after scripted taps; the picture must match the
// stored one (within a small tolerance) and be byte-identical from one run to the next.
TEST(GoldenTestCardTest, HeadlessTestCardMatchesTheStoredPicture) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    const fs::path golden = fs::path(ZINDO_GOLDEN_DIR) / "testcard.png";
    const fs::path script = fs::path(ZINDO_GOLDEN_DIR) / "testcard_taps.txt";
    const fs::path dir = fs::temp_directory_path() / ("zindo_golden_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path first = dir / "first.png";
    const fs::path second = dir / "second.png";
    for (const auto& out : {first, second}) {
        ASSERT_EQ(runProgram({program.string(), "--headless", "--test-card", "--frames", "90", "--seed", "1",
                              "--script", script.string(), "--screenshot-at", "90:" + out.string()}),
                  0);
    }
    EXPECT_EQ(zindo::test::fileBytes(first), zindo::test::fileBytes(second))
        << "two runs gave different files";

    if (std::getenv("ZINDO_UPDATE_GOLDEN") != nullptr) {
        fs::copy_file(first, golden, fs::copy_options::overwrite_existing);
    }
    auto expected = fw::ImageDecoder::decodeFile(golden.string());
    auto actual = fw::ImageDecoder::decodeFile(first.string());
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    std::size_t differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i < actual.rgba.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            d = std::max(
                d, std::abs(static_cast<int>(actual.rgba[i + c]) - static_cast<int>(expected.rgba[i + c])));
        }
        worst = std::max(worst, d);
        if (d > 8) {
            ++differing;
        }
    }
    // A few pixels along edges may round differently on another machine; the picture may not change.
    EXPECT_LE(differing, actual.rgba.size() / 4 / 1000) << "worst channel difference " << worst;
    fs::remove_all(dir);
}

}  // namespace
