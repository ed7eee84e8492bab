/*
 * Checks the smallest upright box around four points, once as position and size and once as outer
 * edges, for corner lists that start at different corners of the box.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/display/Rectangle.h"

namespace {

// The box around the corners of a 40 x 20 rectangle under a transformation, whatever the corners' order.
TEST(RectangleBoundsTest, TheBoxHoldsEveryTransformedCorner) {
    struct Case {
        const char* what;
        std::vector<fw::Point> corners;
        fw::Rectangle box;
    };
    const double s = std::sqrt(0.5);
    // In the eighth turn, corner (40, 20) goes to (40s - 20s, 40s + 20s) = (20s, 60s). The box
    // spans -20s to 40s across, so it is 60s wide.
    const Case cases[] = {
        {"unturned", {{0, 0}, {40, 0}, {0, 20}, {40, 20}}, {0, 0, 40, 20}},
        {"moved to negative places", {{-50, -30}, {-10, -30}, {-50, -10}, {-10, -10}}, {-50, -30, 40, 20}},
        {"turned by a quarter", {{0, 0}, {0, 40}, {-20, 0}, {-20, 40}}, {-20, 0, 20, 40}},
        {"turned by an eighth",
         {{0, 0}, {40 * s, 40 * s}, {-20 * s, 20 * s}, {20 * s, 60 * s}},
         {-20 * s, 0, 60 * s, 60 * s}},
        {"flat", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, {5, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fw::Rectangle box = fw::Rectangle::boundsOf(c.corners);
        EXPECT_DOUBLE_EQ(box.x, c.box.x);
        EXPECT_DOUBLE_EQ(box.y, c.box.y);
        EXPECT_DOUBLE_EQ(box.width, c.box.width);
        EXPECT_DOUBLE_EQ(box.height, c.box.height);
        // The extent holds far edges instead of sizes, so position and size are added up to
        // compare.
        const auto e = fw::Rectangle::extentOf(c.corners);
        EXPECT_DOUBLE_EQ(e.maxX, c.box.x + c.box.width);
        EXPECT_DOUBLE_EQ(e.maxY, c.box.y + c.box.height);
    }
}

}  // namespace
