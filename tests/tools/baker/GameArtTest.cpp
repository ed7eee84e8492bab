// Checks of the baked game art that the game's layout relies on: the hero's clips are anchored on his
// body, the faces' eye sits where the pupil moves, the run planes repeat left to right without a seam,
// the near plane and the sky have the edges the backdrop needs, and the edition's wall tiles join in
// any order.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "baker/lib/AssetList.h"
#include "baker/lib/ImageFile.h"

namespace fs = std::filesystem;
using namespace zindo::tools;

namespace {

const fs::path kApp = ZINDO_APP_DIR;
const fs::path kList = fs::path(ZINDO_SOURCE_DIR) / "assets" / "list";

// Region pictures of the baked pages, rebuilt at their untrimmed frame size.
class BakedPages {
public:
    // Finds the name in the page's XML, crops its packed rectangle and pastes that into a picture
    // of the full frame size, so callers can index by frame coordinates. An unknown name records a
    // failure and returns an empty Raster without ending the test, so callers check for emptiness
    // or size before reading pixels.
    Raster region(int scale, const std::string& page, const std::string& name) {
        const Page& pg = load(scale, page);
        auto sub = pg.xml.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", name.c_str());
        if (!sub) {
            ADD_FAILURE() << name << " is not on " << page << " at " << scale << "x";
            return Raster();
        }
        const int x = sub.attribute("x").as_int(), y = sub.attribute("y").as_int();
        const int w = sub.attribute("width").as_int(), h = sub.attribute("height").as_int();
        // The frame attributes are optional: without them the offset is 0 and the frame is the
        // packed rectangle itself, so an untrimmed region comes back as it was packed.
        const int fx = sub.attribute("frameX").as_int(0), fy = sub.attribute("frameY").as_int(0);
        const int fw = sub.attribute("frameWidth").as_int(w), fh = sub.attribute("frameHeight").as_int(h);
        Raster out(fw, fh);
        // The frame offset is stored negated: frameX -5 means five trimmed columns on the left, so
        // the crop lands at x 5 of the frame.
        out.blit(pg.pixels.crop({x, y, w, h}), -fx, -fy);
        return out;
    }

private:
    struct Page {
        pugi::xml_document xml;
        Raster pixels;
    };
    // Keeps each parsed page under a key such as "2/hero", so the many regions of one page cost
    // one PNG decode. The cache belongs to the fixture, which gtest creates anew for each test.
    const Page& load(int scale, const std::string& page) {
        const std::string key = std::to_string(scale) + "/" + page;
        auto it = pages_.find(key);
        if (it == pages_.end()) {
            const fs::path dir = kApp / "textures" / (std::to_string(scale) + "x");
            // The entry is built in place because an xml_document can't be copied. Map nodes don't
            // move when later pages are added, so the returned references stay valid.
            Page& pg = pages_[key];
            pg.xml.load_file((dir / (page + ".xml")).c_str());
            pg.pixels = ImageFile::readPng(dir / (page + ".png"));
            return pg;
        }
        return it->second;
    }
    std::map<std::string, Page> pages_;
};

class GameArtTest : public ::testing::Test {
protected:
    void SetUp() override { list = AssetList::load(kList); }
    // Returns a reference into the loaded list, good as long as the list isn't changed. An unknown
    // name throws, which gtest reports as a failure of the running test.
    const AssetSpec& spec(const std::string& name) {
        for (const auto& s : list.assets()) {
            if (s.name == name) {
                return s;
            }
        }
        throw std::runtime_error(name + " is not in the asset list");
    }
    // An asset may lie on a different page at 2x than at 1x, so the page name has to be worked out
    // for each scale before a region is looked up.
    std::string pageOf(const AssetSpec& s, int scale) {
        return scale == 1 ? s.atlas : AssetList::pageName(s.atlas, s.page2x);
    }
    AssetList list;
    BakedPages pages;
};

// Pixels of column a of one picture and column b of another that differ by more than `tolerance` in
// any channel (colour weighted by alpha, so fully transparent pixels compare equal).
int columnMismatch(const Raster& p, int a, const Raster& q, int b, int tolerance) {
    int n = 0;
    // Rows beyond the shorter picture aren't compared, so a caller that needs equal heights must
    // check them itself.
    for (int y = 0; y < std::min(p.height(), q.height()); ++y) {
        const auto* u = p.pixel(a, y);
        const auto* v = q.pixel(b, y);
        int worst = std::abs(u[3] - v[3]);
        for (int c = 0; c < 3; ++c) {
            // Weighting turns white at alpha 128 into 128 and anything at alpha 0 into 0, so
            // leftover colour under transparent pixels doesn't count as a difference. The worst
            // channel decides, and a pixel adds at most one to the count.
            worst = std::max(worst, std::abs(u[c] * u[3] / 255 - v[c] * v[3] / 255));
        }
        n += worst > tolerance ? 1 : 0;
    }
    return n;
}

// The pivot is a fraction of the untrimmed frame: 0.5 of a frame 100 wide reads column 50.
// Measured on the trimmed crop it would hit another pixel, which is why the frame is rebuilt
// first. Each frame of a clip is tested, since one frame drawn off the anchor would make the
// figure jump.
TEST_F(GameArtTest, TheHeroIsOpaqueAtHisPivotInEveryFrameAndTheFacesEyeIsAtTheirCentre) {
    for (const char* name : {"zindo_idle", "zindo_stick", "zindo_speed", "zindo_coins_speed",
                             "zindo_coins_idle", "zindo_fall", "zindo_dead", "face_01", "face_02", "face_03",
                             "face_04", "face_05", "face_06", "face_07", "face_08"}) {
        const AssetSpec& s = spec(name);
        for (int scale : {1, 2}) {
            for (const auto& region : AssetList::regionNames(s)) {
                const Raster r = pages.region(scale, pageOf(s, scale), region);
                // An empty picture has no pixel to read, so the test must stop here.
                ASSERT_FALSE(r.empty()) << region;
                const int x = static_cast<int>(s.pivotX * r.width()),
                          y = static_cast<int>(s.pivotY * r.height());
                const auto* px = r.pixel(x, y);
                EXPECT_GT(px[3], 128) << region << " at " << scale << "x is not drawn at its pivot";
                // A prefix test: the white check applies to the faces and not to the hero's clips.
                // Taking the smallest of the three channels demands near white, so a bright but
                // tinted pixel fails too.
                if (s.name.rfind("face_", 0) == 0) {
                    EXPECT_GT(std::min({px[0], px[1], px[2]}), 230)
                        << region << ": the eye white is off centre";
                }
            }
        }
    }
}

TEST_F(GameArtTest, RunPlanesRepeatLeftToRightWithoutASeam) {
    for (const char* name : {"orvidBg01", "orvidBg02", "orvidBg03", "orvidBg04", "orvidBg05", "orvidBg06"}) {
        const AssetSpec& s = spec(name);
        for (int scale : {1, 2}) {
            const Raster r = pages.region(scale, pageOf(s, scale), name);
            // Ends the test for a region that wasn't found, and keeps the division by width - 1
            // below away from zero.
            ASSERT_GT(r.width(), 2) << name;
            // The step from the last column back to the first must look like any step inside the plane.
            double inside = 0;
            for (int x = 0; x + 1 < r.width(); ++x) {
                inside += columnMismatch(r, x, r, x + 1, 48);
            }
            inside /= r.width() - 1;
            const int seam = columnMismatch(r, r.width() - 1, r, 0, 48);
            // The limit scales with how busy the plane is: with 4 differing pixels per step on
            // average, the seam may have 11. The constant 3 leaves a little room on a plane whose
            // neighbouring columns are all alike.
            EXPECT_LE(seam, 3 + 2 * inside)
                << name << " at " << scale << "x: " << seam << " pixels break at the seam";
        }
    }
}

TEST_F(GameArtTest, TheNearPlaneHasAFlatOpaqueBottomAndTheSkyIsOpaque) {
    for (int scale : {1, 2}) {
        const Raster near = pages.region(scale, pageOf(spec("orvidBg01"), scale), "orvidBg01");
        for (int x = 0; x < near.width(); ++x) {
            ASSERT_EQ(near.pixel(x, near.height() - 1)[3], 255) << "orvidBg01 bottom at x " << x;
        }
        const Raster sky = pages.region(scale, pageOf(spec("orvidBg06"), scale), "orvidBg06");
        // Samples every seventh pixel both ways, so a transparent spot smaller than that grid can
        // go unnoticed.
        for (int y = 0; y < sky.height(); y += 7) {
            for (int x = 0; x < sky.width(); x += 7) {
                ASSERT_EQ(sky.pixel(x, y)[3], 255) << "orvidBg06 at " << x << ", " << y;
            }
        }
    }
}

// Tries nine pairs at each scale. The middle pieces stand in both lists, so each is also tried
// next to itself, while the left end never follows and the right end never leads.
TEST_F(GameArtTest, TheEditionsWallTilesJoinInAnyOrder) {
    const char* lefts[] = {"orvidWallL", "orvidWallM0", "orvidWallM1"};
    const char* rights[] = {"orvidWallM0", "orvidWallM1", "orvidWallR"};
    for (int scale : {1, 2}) {
        for (const char* a : lefts) {
            const Raster ra = pages.region(scale, pageOf(spec(a), scale), a);
            for (const char* b : rights) {
                const Raster rb = pages.region(scale, pageOf(spec(b), scale), b);
                // columnMismatch ignores surplus rows, so without this a shorter tile could pass.
                ASSERT_EQ(ra.height(), rb.height());
                EXPECT_EQ(columnMismatch(ra, ra.width() - 1, rb, 0, 24), 0)
                    << a << " then " << b << " at " << scale << "x";
            }
        }
    }
}

}  // namespace
