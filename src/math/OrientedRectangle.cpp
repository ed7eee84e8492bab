/*
 * Builds rectangles at any angle, either from four corners or by widening a centre line, and tests
 * points against them. The corner order matters: the inside test measures along ab from the first
 * corner and along bc from the second.
 */
#include "math/OrientedRectangle.h"

#include <algorithm>
#include <cmath>

namespace zindo {

namespace {
double dot(const fw::Point& u, const fw::Point& v) {
    return u.x * v.x + u.y * v.y;
}
}  // namespace

OrientedRectangle::OrientedRectangle(const fw::Point& a, const fw::Point& b, const fw::Point& c,
                                     const fw::Point& d)
    : vertice_{a, b, c, d},
      ab_(b - a),
      bc_(c - b),
      abLengthSquared_(dot(ab_, ab_)),
      bcLengthSquared_(dot(bc_, bc_)) {}

OrientedRectangle OrientedRectangle::defineOrientedRectangleWithEquation(const fw::Point& startPosition,
                                                                         const fw::Point& endPosition,
                                                                         const LineEquation& lineEquation,
                                                                         double distance) {
    // The line through the start perpendicular to the wall runs along (-m, 1).
    const double m = lineEquation.getSlope();
    const double norm = std::sqrt(1.0 + m * m);
    // The direction (-m, 1) is scaled to the length of distance. Slope 0.75 and distance 5 give a
    // norm of 1.25 and the offset (-3, 4).
    const fw::Point offset(-m * distance / norm, distance / norm);
    fw::Point p1 = startPosition + offset;
    fw::Point p2 = startPosition - offset;
    // Keeps p1 as the corner with the smaller x; a negative slope with a positive distance needs
    // the swap.
    if (p2.x < p1.x) {
        std::swap(p1, p2);
    }
    return OrientedRectangle(p1, endPosition + (p1 - startPosition), endPosition + (p2 - startPosition), p2);
}

bool OrientedRectangle::isPointInside(const fw::Point& point) const {
    // The dot product is compared with the squared length, which avoids a root. For ab = (4, 0)
    // the limit is 16: a point 3 along gives 12 and passes, one 5 along gives 20 and fails.
    const double u = dot(ab_, point - vertice_[0]);
    if (u < 0.0 || u > abLengthSquared_) {
        return false;
    }
    const double w = dot(bc_, point - vertice_[1]);
    return w >= 0.0 && w <= bcLengthSquared_;
}

fw::Rectangle OrientedRectangle::getBounds() const {
    double left = vertice_[0].x;
    double right = left;
    double top = vertice_[0].y;
    double bottom = top;
    for (const fw::Point& p : vertice_) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace zindo
