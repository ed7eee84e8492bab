/*
 * Checks the rectangle built around a diagonal segment from (0,0) to (100,100): which points it
 * contains, with corners and edges counted as inside, and how far its upright bounds reach.
 */
#include <gtest/gtest.h>

#include "math/LineEquation.h"
#include "math/OrientedRectangle.h"

namespace zindo {
namespace {

TEST(OrientedRectangleTest, WallBodyCoversItsLengthAndThicknessEdgesIncluded) {
    const fw::Point start(0, 0);
    const fw::Point end(100, 100);
    const LineEquation line = LineEquation::throughPoints(start, end);
    EXPECT_DOUBLE_EQ(line.getSlope(), 1);
    EXPECT_DOUBLE_EQ(line.getYIntercept(), 0);
    const auto body = OrientedRectangle::defineOrientedRectangleWithEquation(start, end, line, 11);
    // P1 is the corner with the smaller x.
    EXPECT_LT(body.getVertice()[0].x, body.getVertice()[3].x);
    struct Case {
        fw::Point point;
        bool inside;
    };
    // The 11 is laid off on each side of the line, so the body is 22 thick. On a 45-degree slope
    // that offset splits equally between x and y: 11 / sqrt(2), about 7.78.
    const double h = 11 / std::sqrt(2.0);
    const Case cases[] = {
        {{50, 50}, true},
        {{-h, h}, true},           // a corner
        {{50 - h, 50 + h}, true},  // on a long edge
        {{50 - h - 0.01, 50 + h + 0.01}, false},
        {{-1, -1}, false},
        {{101, 101}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(body.isPointInside(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
    const fw::Rectangle bounds = body.getBounds();
    EXPECT_NEAR(bounds.x, -h, 1e-12);
    EXPECT_NEAR(bounds.right(), 100 + h, 1e-12);
}

}  // namespace
}  // namespace zindo
