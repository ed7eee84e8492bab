/*
 * Packs and renders small synthetic pictures and compares the resulting pixels and rectangles with
 * values worked out by hand. The packing tests cover trimming, edge extrusion and the blank
 * picture; the rendering test compares two scales of one drawing. The last test writes atlas XML
 * and reads it back with pugixml, so it checks parsed values and not the text layout.
 */
#include "baker/lib/AtlasBaker.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "baker/lib/AtlasXml.h"

using namespace zindo::tools;

namespace {

// A 20 x 12 picture, transparent but for a 5 x 3 block at (6, 4) whose pixels are all different.
Raster marked() {
    Raster r(20, 12);
    for (int y = 4; y < 7; ++y) {
        for (int x = 6; x < 11; ++x) {
            std::uint8_t* p = r.pixel(x, y);
            // Red runs from 60 to 100 across the block and green from 80 to 120 down it, so a copy
            // that is shifted by a pixel or mirrored no longer matches.
            p[0] = static_cast<std::uint8_t>(x * 10);
            p[1] = static_cast<std::uint8_t>(y * 20);
            p[2] = 7;
            p[3] = 255;
        }
    }
    return r;
}

TEST(AtlasBaker, TrimsTransparentMarginsAndKeepsTheFrame) {
    // The flag after each picture switches trimming off: "a" is cut down to its 5 x 3 block, while
    // "b" keeps all 20 x 12 pixels.
    const auto page = AtlasBaker::packPage("sheet", {{"a", marked(), false}, {"b", marked(), true}}, 512, 2);
    ASSERT_EQ(page.regions.size(), 2u);
    for (const auto& r : page.regions) {
        const bool trimmed = r.name == "a";
        EXPECT_EQ(r.frameWidth, 20);
        EXPECT_EQ(r.frameHeight, 12);
        EXPECT_EQ(r.rect.width, trimmed ? 5 : 20);
        EXPECT_EQ(r.rect.height, trimmed ? 3 : 12);
        // The frame offset is the cut margin with its sign reversed: the block starts at (6, 4),
        // which gives (-6, -4).
        EXPECT_EQ(r.frameX, trimmed ? -6 : 0);
        EXPECT_EQ(r.frameY, trimmed ? -4 : 0);
        // Laying the region back at -frame gives the original picture.
        const Raster original = marked();
        for (int y = 0; y < r.rect.height; ++y) {
            for (int x = 0; x < r.rect.width; ++x) {
                const std::uint8_t* got = page.pixels.pixel(r.rect.x + x, r.rect.y + y);
                // Subtracting the negative offset leads back to the original picture: region pixel
                // (0, 0) of "a" is compared with original pixel (6, 4).
                const std::uint8_t* want = original.pixel(x - r.frameX, y - r.frameY);
                ASSERT_EQ(std::vector<int>(got, got + 4), std::vector<int>(want, want + 4)) << r.name;
            }
        }
    }
}

TEST(AtlasBaker, RegionEdgesAreExtrudedIntoTheGap) {
    Raster solid(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            std::uint8_t* p = solid.pixel(x, y);
            // Red steps by 40 per column and green by 60 per row, so neighbouring edge pixels
            // differ and a border copied from the wrong row or column is noticed.
            p[0] = static_cast<std::uint8_t>(40 * x);
            p[1] = static_cast<std::uint8_t>(60 * y);
            p[2] = 9;
            p[3] = 255;
        }
    }
    const auto page =
        AtlasBaker::packPage("sheet", {{"a", solid, true}, {"b", solid, true}, {"c", solid, true}}, 64, 2);
    for (const auto& r : page.regions) {
        auto px = [&](int x, int y) {
            const std::uint8_t* p = page.pixels.pixel(x, y);
            return std::vector<int>(p, p + 4);
        };
        for (int y = 0; y < r.rect.height; ++y) {
            EXPECT_EQ(px(r.rect.x - 1, r.rect.y + y), px(r.rect.x, r.rect.y + y)) << r.name;
            EXPECT_EQ(px(r.rect.x + r.rect.width, r.rect.y + y),
                      px(r.rect.x + r.rect.width - 1, r.rect.y + y));
        }
        // Starting at -1 and ending at width takes in the corners. The loop above has shown that
        // the side columns repeat the region's edge, so a corner equal to its side column also
        // equals the region's own corner pixel.
        for (int x = -1; x <= r.rect.width; ++x) {
            EXPECT_EQ(px(r.rect.x + x, r.rect.y - 1), px(r.rect.x + x, r.rect.y)) << r.name;
            EXPECT_EQ(px(r.rect.x + x, r.rect.y + r.rect.height),
                      px(r.rect.x + x, r.rect.y + r.rect.height - 1));
        }
    }
}

TEST(AtlasBaker, AnEmptyPictureStillGetsARegion) {
    // With no opaque pixel there is nothing to trim to. The region is still kept, one pixel wide,
    // so the name can be found and the 8 pixel frame width survives.
    const auto page = AtlasBaker::packPage("sheet", {{"blank", Raster(8, 8), false}}, 64, 2);
    ASSERT_EQ(page.regions.size(), 1u);
    EXPECT_EQ(page.regions[0].rect.width, 1);
    EXPECT_EQ(page.regions[0].frameWidth, 8);
}

TEST(AtlasBaker, RendersAtBothScalesFromTheSameDrawing) {
    // The drawing uses unscaled units and ignores the scale: the square at (2, 2) with side 4
    // lands at (4, 4) with side 8 when rendered at 2x.
    const DrawFn square = [](Pen& p, int, int) {
        cairo_rectangle(p.cr(), 2, 2, 4, 4);
        p.fill(palette::kWhite);
    };
    const Raster one = AtlasBaker::render(square, 10, 7, 1, 0, 1);
    const Raster two = AtlasBaker::render(square, 10, 7, 2, 0, 1);
    EXPECT_EQ(one.width(), 10);
    EXPECT_EQ(one.height(), 7);
    EXPECT_EQ(two.width(), 20);
    EXPECT_EQ(two.height(), 14);
    EXPECT_EQ(one.opaqueBounds(), (PixelRect{2, 2, 4, 4}));
    EXPECT_EQ(two.opaqueBounds(), (PixelRect{4, 4, 8, 8}));
}

TEST(AtlasXml, WritesEveryAttributeAndEscapesNames) {
    // The name holds a quote, an ampersand and a less-than sign, which would break the attribute
    // if written raw. It is passed first but sorts after "a", so the order is tested as well.
    const std::string xml =
        AtlasXml::toXml("x.png", {{"b\"&<", {1, 2, 3, 4}, -5, -6, 7, 8}, {"a", {0, 0, 1, 1}, 0, 0, 1, 1}});
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    auto atlas = doc.child("TextureAtlas");
    EXPECT_STREQ(atlas.attribute("imagePath").value(), "x.png");
    auto first = atlas.child("SubTexture");
    EXPECT_STREQ(first.attribute("name").value(), "a");  // sorted by name
    auto second = first.next_sibling("SubTexture");
    EXPECT_STREQ(second.attribute("name").value(), "b\"&<");
    const char* attrs[] = {"x", "y", "width", "height", "frameX", "frameY", "frameWidth", "frameHeight"};
    // The eight values all differ, so two swapped attributes can't go unnoticed. The fallback
    // 12345 is none of them, which makes a missing attribute fail too.
    const int want[] = {1, 2, 3, 4, -5, -6, 7, 8};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(second.attribute(attrs[i]).as_int(12345), want[i]) << attrs[i];
    }
}

}  // namespace
