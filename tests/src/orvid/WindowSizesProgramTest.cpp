// The program at common window sizes and a tall narrow one, headless: the title, the bare level and a
// popup over the title each run to their frame and show the picture they show at the default size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/ImageDecoder.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace zindo::orvid {
namespace {

namespace fs = std::filesystem;

struct Scene {
    const char* name;
    std::vector<std::string> args;
    int frames;
};

struct Size {
    int width;
    int height;
};

// Share of the small picture's pixels whose colour, at the same place of the big picture, differs by more
// than `tolerance` in a channel.
double differingShare(const fw::ImageDecoder::Image& small, const fw::ImageDecoder::Image& big,
                      int tolerance) {
    std::size_t differing = 0;
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            const int bx = std::min(big.width - 1, (2 * x + 1) * big.width / (2 * small.width));
            const int by = std::min(big.height - 1, (2 * y + 1) * big.height / (2 * small.height));
            const std::uint8_t* p = small.rgba.data() + (static_cast<std::size_t>(y) * small.width + x) * 4;
            const std::uint8_t* q = big.rgba.data() + (static_cast<std::size_t>(by) * big.width + bx) * 4;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int{p[c]} - int{q[c]}) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(small.width) * small.height);
}

// Distinct colours of a picture, counted up to `limit`.
std::size_t colours(const fw::ImageDecoder::Image& picture, std::size_t limit) {
    std::vector<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < picture.rgba.size() && seen.size() < limit; i += 4) {
        const std::uint32_t c = (std::uint32_t{picture.rgba[i]} << 16) |
                                (std::uint32_t{picture.rgba[i + 1]} << 8) | picture.rgba[i + 2];
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
            seen.push_back(c);
        }
    }
    return seen.size();
}

TEST(WindowSizesProgramTest, TitleLevelAndPopupDrawAtEverySize) {
    const fs::path app = ZINDO_APP_DIR;
    const fs::path program = app / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    test::ScratchFolder dir("zindo_sizes");
    const Scene scenes[] = {
        {"title", {}, 240},
        {"bare level", {"--play-level", (app / "levels" / "orvid.json").string()}, 90},
        {"popup", {"--show-popup", "nubo"}, 300},
    };
    const Size sizes[] = {{854, 480}, {1280, 720}, {1920, 1080}, {100, 1000}};
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        std::vector<fw::ImageDecoder::Image> shots;
        for (const Size& size : sizes) {
            const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
            SCOPED_TRACE(tag);
            const fs::path data = dir / (std::string(scene.name) + "_" + tag);
            fs::create_directories(data);
            const fs::path shot = data / "shot.png";
            std::vector<std::string> args = {
                program.string(),  "--headless",
                "--size",          tag,
                "--frames",        std::to_string(scene.frames),
                "--seed",          "4",
                "--data-dir",      data.string(),
                "--screenshot-at", std::to_string(scene.frames) + ":" + shot.string()};
            args.insert(args.end(), scene.args.begin(), scene.args.end());
            ASSERT_EQ(test::runProgram(args), 0);
            ASSERT_TRUE(fs::exists(shot));
            shots.push_back(fw::ImageDecoder::decodeFile(shot.string()));
            EXPECT_EQ(shots.back().width, size.width);
            EXPECT_EQ(shots.back().height, size.height);
            EXPECT_GT(colours(shots.back(), 64), 40u) << "the picture shows no scene";
        }
        // The wide sizes have the default size's shape: the same picture, only finer.
        for (std::size_t i = 1; i + 1 < shots.size(); ++i) {
            EXPECT_LT(differingShare(shots[0], shots[i], 48), 0.08)
                << sizes[i].width << " x " << sizes[i].height;
        }
    }
}

}  // namespace
}  // namespace zindo::orvid
