/*
 * Packs lists of rectangle sizes and checks the resulting places against the promises callers
 * depend on: inside the page, apart by the padding, and in input order with sizes unchanged. A
 * separate case limits wasted space, and the last one tells apart input that has no room from
 * input that is invalid.
 */
#include "baker/lib/RectPacker.h"

#include <gtest/gtest.h>

#include <vector>

using zindo::tools::PixelRect;
using zindo::tools::RectPacker;

namespace {

// Only width and height matter as input; the positions are placeholders that the packer's result
// replaces.
std::vector<PixelRect> sizes(std::initializer_list<std::pair<int, int>> wh) {
    std::vector<PixelRect> out;
    for (auto [w, h] : wh) {
        out.push_back({0, 0, w, h});
    }
    return out;
}

TEST(RectPacker, PlacesEveryRectangleInsideThePageWithoutOverlapIncludingPadding) {
    const std::vector<std::vector<PixelRect>> cases{
        sizes({{10, 10}}),
        sizes({{100, 20}, {20, 100}, {50, 50}, {50, 50}, {1, 1}, {7, 300}}),
        sizes({{430, 320}, {84, 88}, {570, 320}, {570, 180}, {570, 140}, {16, 16}, {8, 8}, {260, 70}}),
    };
    std::vector<PixelRect> many;
    // Spreads widths over 5 to 94 and heights over 5 to 74 by arithmetic rather than chance, so a
    // failure repeats on every run.
    for (int i = 0; i < 200; ++i) {
        many.push_back({0, 0, 5 + (i * 37) % 90, 5 + (i * 53) % 70});
    }
    auto all = cases;
    all.push_back(many);
    const int pad = 2;
    for (const auto& input : all) {
        const auto r = RectPacker(2048, pad).pack(input);
        ASSERT_EQ(r.places.size(), input.size());
        EXPECT_LE(r.pageWidth, 2048);
        EXPECT_LE(r.pageHeight, 2048);
        for (std::size_t i = 0; i < input.size(); ++i) {
            const auto& a = r.places[i];
            // Place i must belong to input i and keep its orientation; a packer that sorts or
            // turns rectangles would have to undo that here.
            EXPECT_EQ(a.width, input[i].width);
            EXPECT_EQ(a.height, input[i].height);
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + a.width, r.pageWidth);
            EXPECT_LE(a.y + a.height, r.pageHeight);
            for (std::size_t j = i + 1; j < input.size(); ++j) {
                const auto& b = r.places[j];
                // One free axis is enough. With padding 2, a rectangle at x 0 and 10 wide lets its
                // neighbour start at x 12. The page border needs no such gap.
                const bool apart = a.x + a.width + pad <= b.x || b.x + b.width + pad <= a.x ||
                                   a.y + a.height + pad <= b.y || b.y + b.height + pad <= a.y;
                EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " touch";
            }
        }
    }
}

TEST(RectPacker, UsesTheSpaceWell) {
    // 64 squares of 30 (32 with padding) fit exactly into 256 x 256.
    std::vector<PixelRect> input(64, PixelRect{0, 0, 30, 30});
    const auto r = RectPacker(2048, 2).pack(input);
    // The ideal area is 65536 pixels, and the limit of 81920 allows a quarter more.
    EXPECT_LE(static_cast<long long>(r.pageWidth) * r.pageHeight, 256LL * 256 * 5 / 4);
}

TEST(RectPacker, RefusesWhatCannotFit) {
    EXPECT_THROW(RectPacker(256, 2).pack(sizes({{300, 10}})), std::runtime_error);
    // Each square fits alone, but 100 + 2 + 100 takes 202 of 256, so a third doesn't fit in a row
    // and the page holds four at most, not twenty.
    EXPECT_THROW(RectPacker(256, 2).pack(std::vector<PixelRect>(20, PixelRect{0, 0, 100, 100})),
                 std::runtime_error);
    // An empty side is a caller's mistake, not a lack of room, hence the other exception type.
    EXPECT_THROW(RectPacker(256, 2).pack(sizes({{0, 10}})), std::invalid_argument);
}

}  // namespace
