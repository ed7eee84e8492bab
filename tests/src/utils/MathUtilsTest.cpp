/*
 * Checks the static geometry and algebra helpers against small tables of exact cases, with weight
 * on the borders: touching edges, coinciding points, double roots and collinear segments. The
 * tests share no state and can run in any order.
 */
#include "utils/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <type_traits>

namespace zindo {
namespace {

static_assert(!std::is_default_constructible_v<MathUtils>, "MathUtils is static only");

constexpr double kPi = std::numbers::pi;

TEST(MathUtilsTest, Distance) {
    EXPECT_EQ(MathUtils::distance({2, 3}, {2, 3}), 0);
    EXPECT_EQ(MathUtils::distance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(MathUtils::distance({3, 4}, {0, 0}), 5);
}

// With flash set, the angle is signed and covers the full circle, and straight left gives -pi, not
// pi. Without it, (-1, -1) and (-1, 1) both give pi / 4, so the result does not tell the quadrants
// apart.
TEST(MathUtilsTest, Angles) {
    const struct {
        fw::Point to;
        bool flash;
        double angle;
    } cases[] = {
        {{1, 1}, true, kPi / 4},        {{1, -1}, true, -kPi / 4}, {{-1, 1}, true, 3 * kPi / 4},
        {{-1, -1}, true, -3 * kPi / 4}, {{-1, 0}, true, -kPi},     {{1, 0}, true, 0},
        {{0, 1}, true, kPi / 2},        {{0, -1}, true, -kPi / 2}, {{-1, -1}, false, kPi / 4},
        {{-1, 1}, false, kPi / 4},      {{2, 0}, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MathUtils::getAngle({0, 0}, c.to, c.flash), c.angle, 1e-12)
            << "to (" << c.to.x << ", " << c.to.y << ") flash " << c.flash;
    }
    // Two equal points have no direction, and the result is NaN instead of 0, so callers must be
    // ready for it.
    EXPECT_TRUE(std::isnan(MathUtils::getAngle({5, 5}, {5, 5}, true)));
}

TEST(MathUtilsTest, RectangleOverlapIsStrict) {
    const struct {
        fw::Rectangle a, b;
        bool overlap;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 10, 10}, false},  // a shared edge
        {{0, 0, 10, 10}, {9.5, 0, 10, 10}, true},  {{0, 0, 10, 10}, {0, 10, 10, 10}, false},
        {{0, 0, 10, 10}, {2, 2, 1, 1}, true},  // one inside the other
        {{0, 0, 10, 10}, {-30, 0, 10, 10}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathUtils::hitTestRectangleRectangle(c.a, c.b), c.overlap) << c.b.x << "," << c.b.y;
        // Swapping the rectangles must not change the answer.
        EXPECT_EQ(MathUtils::hitTestRectangleRectangle(c.b, c.a), c.overlap);
    }
}

// The root with the minus sign comes first and the list is not sorted: for -1, 0, 4 the
// discriminant is 16, so (0 - 4) / -2 = 2 precedes (0 + 4) / -2 = -2. A double root is listed
// once.
TEST(MathUtilsTest, QuadraticRoots) {
    const struct {
        double a, b, c;
        std::vector<double> roots;
    } cases[] = {
        {1, 0, -4, {-2, 2}}, {1, 2, 1, {-1}}, {1, 0, 4, {}}, {-1, 0, 4, {2, -2}}, {2, -2, -4, {-1, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathUtils::resolveQuadraticEquation(c.a, c.b, c.c), c.roots)
            << c.a << " " << c.b << " " << c.c;
    }
    // A NaN discriminant is neither above nor below zero, and it is counted as one solution.
    EXPECT_EQ(MathUtils::getNumSolutionOfQuadraticFunction(1, std::nan(""), 1), 1);
    // A leading coefficient of 0 is not handled: the division gives an infinite or NaN root.
    auto degenerate = MathUtils::resolveQuadraticEquation(0, 2, 1);
    ASSERT_EQ(degenerate.size(), 2u);
    EXPECT_FALSE(std::isfinite(degenerate[0]) && std::isfinite(degenerate[1]));
}

// The last two cases fail on opposite sides. In the fifth the crossing point (3, 0) is past the
// end of the first segment; in the sixth the lines cross at (1.5, 1.5), inside the first segment
// but before the start of the second.
TEST(MathUtilsTest, SegmentIntersection) {
    const struct {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        bool meet;
    } cases[] = {
        {0, 0, 2, 2, 0, 2, 2, 0, true},    // crossing
        {0, 0, 2, 0, 0, 1, 2, 1, false},   // parallel
        {0, 0, 1, 0, 2, 0, 3, 0, true},    // on one line and apart: counts as meeting
        {0, 0, 2, 0, 1, 0, 1, 5, true},    // an end point touching the other segment
        {0, 0, 2, 0, 3, -1, 3, 1, false},  // the second crosses the first's line beyond its end
        {0, 0, 2, 2, 3, 0, 4, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathUtils::doesSegmentIntersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.meet)
            << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " / " << c.x3 << "," << c.y3 << "-"
            << c.x4 << "," << c.y4;
    }
}

TEST(MathUtilsTest, VectorsAndDotProduct) {
    // The vector runs from the first point to the second: 4 - 1 = 3 and -2 - 2 = -4. Its dot
    // product with (2, 1) is 6 - 4 = 2.
    EXPECT_EQ(MathUtils::getVector({1, 2}, {4, -2}), fw::Point(3, -4));
    EXPECT_EQ(MathUtils::getDotProduct({3, -4}, {2, 1}), 2);
}

}  // namespace
}  // namespace zindo
