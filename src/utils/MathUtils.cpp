/*
 * Stateless geometry on points, rectangles, segments and quadratics. The results depend on the
 * arguments alone, and nothing is checked beforehand, so callers must keep degenerate input away
 * where it matters.
 */
#include "utils/MathUtils.h"

#include <cmath>
#include <numbers>

namespace zindo {

double MathUtils::distance(const fw::Point& p1, const fw::Point& p2) {
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}

double MathUtils::getAngle(const fw::Point& p1, const fw::Point& p2, bool flashMode) {
    // The vertical side is measured as a distance too, from p2 to the point level with p1.
    const fw::Point level(p2.x, p1.y);
    // The sine is the vertical side over the hypotenuse. Both are unsigned lengths, so b lies in 0
    // to pi/2 and the quadrant has to be restored below.
    const double b = std::asin(distance(p2, level) / distance(p2, p1));
    if (!flashMode) {
        return b;
    }
    const double pi = std::numbers::pi;
    // From (0, 0) to (-1, 1), b is pi/4 and the result pi - pi/4 = 3pi/4. A point straight to the
    // left has b = 0 and gives -pi, not pi.
    if (p2.x > p1.x) {
        return p2.y > p1.y ? b : -b;
    }
    return p2.y > p1.y ? pi - b : -pi + b;
}

bool MathUtils::hitTestRectangleRectangle(const fw::Rectangle& rect1, const fw::Rectangle& rect2) {
    const double cx1 = rect1.x + rect1.width / 2;
    const double cy1 = rect1.y + rect1.height / 2;
    const double cx2 = rect2.x + rect2.width / 2;
    const double cy2 = rect2.y + rect2.height / 2;
    // The extents overlap when the centres are closer than half the summed sizes on both axes:
    // widths 10 and 20 need centres less than 15 apart.
    return std::abs(cx1 - cx2) < (rect1.width + rect2.width) / 2 &&
           std::abs(cy1 - cy2) < (rect1.height + rect2.height) / 2;
}

std::int32_t MathUtils::getNumSolutionOfQuadraticFunction(double a, double b, double c) {
    const double d = b * b - 4 * a * c;
    if (d > 0) {
        return 2;
    }
    if (d < 0) {
        return 0;
    }
    return 1;
}

std::vector<double> MathUtils::resolveQuadraticEquation(double a, double b, double c) {
    switch (getNumSolutionOfQuadraticFunction(a, b, c)) {
        case 0:
            return {};
        case 1:
            return {-b / (2 * a)};
        default: {
            const double d = std::sqrt(b * b - 4 * a * c);
            // The order follows the sign of a: roots ascend for a positive a, but -x^2 + 4 gives 2
            // and then -2.
            return {(-b - d) / (2 * a), (-b + d) / (2 * a)};
        }
    }
}

namespace {
bool sameSideStrictly(double r1, double r2) {
    // Zero means the point is on the line. It never counts as the same side, so a segment that
    // just touches the other is not ruled out.
    return r1 != 0 && r2 != 0 && ((r1 > 0 && r2 > 0) || (r1 < 0 && r2 < 0));
}
}  // namespace

bool MathUtils::doesSegmentIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                                     double x4, double y4) {
    // a1*x + b1*y + c1 is 0 on the line through the first segment, and its sign tells the side.
    // For (0, 0)-(4, 0), the points (2, 1) and (2, -1) give -4 and 4, so they lie on opposite
    // sides.
    const double a1 = y2 - y1;
    const double b1 = x1 - x2;
    const double c1 = x2 * y1 - x1 * y2;
    const double r3 = a1 * x3 + b1 * y3 + c1;
    const double r4 = a1 * x4 + b1 * y4 + c1;
    if (sameSideStrictly(r3, r4)) {
        return false;
    }
    // The same test with the roles swapped: the first segment's ends against the second's line.
    // Both tests are needed, since a segment may cross the other's line beyond its ends.
    const double a2 = y4 - y3;
    const double b2 = x3 - x4;
    const double c2 = x4 * y3 - x3 * y4;
    const double r1 = a2 * x1 + b2 * y1 + c2;
    const double r2 = a2 * x2 + b2 * y2 + c2;
    if (sameSideStrictly(r1, r2)) {
        return false;
    }
    return true;
}

fw::Point MathUtils::getVector(const fw::Point& p1, const fw::Point& p2) {
    return fw::Point(p2.x - p1.x, p2.y - p1.y);
}

double MathUtils::getDotProduct(const fw::Point& vec1, const fw::Point& vec2) {
    return vec1.x * vec2.x + vec1.y * vec2.y;
}

}  // namespace zindo
