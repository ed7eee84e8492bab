// The story worlds' repeating art read back from the baked folder: wall tiles join without a seam in any
// order, every world's backdrop plane repeats left to right, and the green house's wallpaper tile repeats
// both ways.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "baker/lib/ImageFile.h"

namespace fs = std::filesystem;
using namespace zindo::tools;

namespace {

const fs::path kApp = ZINDO_APP_DIR;
const char* const kWorlds[] = {"home", "forest", "mountain", "swamp", "cave"};

// A region of an atlas page in its untrimmed frame (transparent where the packer trimmed).
Raster region(int scale, const std::string& atlas, const std::string& name) {
    const fs::path dir = kApp / "textures" / (std::to_string(scale) + "x");
    pugi::xml_document doc;
    if (!doc.load_file((dir / (atlas + ".xml")).c_str())) {
        ADD_FAILURE() << "no atlas " << atlas << " at " << scale << "x";
        return {};
    }
    auto sub = doc.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", name.c_str());
    if (!sub) {
        ADD_FAILURE() << name << " missing from " << atlas << " at " << scale << "x";
        return {};
    }
    const Raster page = ImageFile::readPng(dir / (atlas + ".png"));
    const PixelRect rect{sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                         sub.attribute("width").as_int(), sub.attribute("height").as_int()};
    Raster frame(sub.attribute("frameWidth").as_int(), sub.attribute("frameHeight").as_int());
    frame.blit(page.crop(rect), -sub.attribute("frameX").as_int(), -sub.attribute("frameY").as_int());
    return frame;
}

// The largest difference of any channel, colour weighted by alpha, between column ax of a and bx of b.
int columnDifference(const Raster& a, int ax, const Raster& b, int bx) {
    int worst = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        const std::uint8_t* p = a.pixel(ax, y);
        const std::uint8_t* q = b.pixel(bx, y);
        for (int c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(p[c] * p[3] / 255 - q[c] * q[3] / 255));
        }
        worst = std::max(worst, std::abs(p[3] - q[3]));
    }
    return worst;
}

// The mean difference of colour (weighted by alpha) and alpha between two columns, or two rows.
double lineMean(const Raster& a, int i, int j, bool rows = false) {
    const int n = rows ? a.width() : a.height();
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        const std::uint8_t* p = rows ? a.pixel(k, i) : a.pixel(i, k);
        const std::uint8_t* q = rows ? a.pixel(k, j) : a.pixel(j, k);
        for (int c = 0; c < 3; ++c) {
            sum += std::abs(p[c] * p[3] / 255 - q[c] * q[3] / 255);
        }
        sum += std::abs(p[3] - q[3]);
    }
    return sum / (4.0 * n);
}

// Whether the last line meets the first as smoothly as the lines on either side of the join meet.
bool joinsSmoothly(const Raster& a, bool rows, std::string& why) {
    const int n = rows ? a.height() : a.width();
    const double join = lineMean(a, n - 1, 0, rows);
    const double around = std::max(lineMean(a, 0, 1, rows), lineMean(a, n - 2, n - 1, rows));
    why = "join " + std::to_string(join) + " against " + std::to_string(around) + " beside it";
    return join <= 2.0 * around + 1.0;
}

}  // namespace

// Pieces overlap by one point: the first point of the next piece lies over the last-but-one point of the
// previous, so the two must show the same picture there, for every piece that may follow another.
TEST(StoryArtSeams, WallPiecesJoinInAnyOrder) {
    const char* before[] = {"L", "M0", "M1"};
    const char* after[] = {"M0", "M1", "R"};
    for (const char* world : kWorlds) {
        for (int scale : {1, 2}) {
            const std::string atlas = std::string(world) + "sheet";
            for (const char* a : before) {
                const Raster left = region(scale, atlas, world + std::string("Wall") + a);
                for (const char* b : after) {
                    const Raster right = region(scale, atlas, world + std::string("Wall") + b);
                    ASSERT_FALSE(left.empty() || right.empty());
                    for (int i = 0; i < scale; ++i) {
                        EXPECT_LE(columnDifference(left, 31 * scale + i, right, i), 24)
                            << world << "Wall" << a << " then " << b << " at " << scale << "x, column " << i;
                    }
                }
            }
        }
    }
}

// A plane's last column meets its own first column when the copies lie side by side. Outlines crossing
// the join slantwise make neighbouring columns differ anyway, so the join is measured against the
// neighbouring pairs on either side of it: a seam stands out from both.
TEST(StoryArtSeams, EveryWorldPlaneRepeatsLeftToRight) {
    for (const char* world : {"forest", "mountain", "swamp", "cave"}) {
        for (int n = 1; n <= 4; ++n) {
            const std::string name = world + std::string("Bg0") + std::to_string(n);
            for (int scale : {1, 2}) {
                const Raster plane = region(scale, std::string(world) + "sheet", name);
                ASSERT_FALSE(plane.empty());
                std::string why;
                EXPECT_TRUE(joinsSmoothly(plane, false, why)) << name << " at " << scale << "x: " << why;
            }
        }
    }
}

TEST(StoryArtSeams, TheWallpaperTileRepeatsBothWays) {
    for (int scale : {1, 2}) {
        const Raster tile =
            ImageFile::readJpeg(kApp / "textures" / (std::to_string(scale) + "x") / "homeBg05.jpg");
        std::string why;
        EXPECT_TRUE(joinsSmoothly(tile, false, why)) << "across at " << scale << "x: " << why;
        EXPECT_TRUE(joinsSmoothly(tile, true, why)) << "down at " << scale << "x: " << why;
    }
}
