/*
 * Overlap, intersection and union of rectangles, worked out from their edges.
 */
#include "platform/display/Rectangle.h"

#include <algorithm>

namespace fw {

bool Rectangle::intersects(const Rectangle& o) const {
    // Strict comparisons mean rectangles that merely share an edge do not intersect.
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
}

Rectangle Rectangle::intersection(const Rectangle& o) const {
    double l = std::max(x, o.x);
    double t = std::max(y, o.y);
    double r = std::min(right(), o.right());
    double b = std::min(bottom(), o.bottom());
    // Without overlap the result is a zero rectangle at the origin, not at the inputs' position.
    if (r <= l || b <= t) {
        return {};
    }
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& o) const {
    double l = std::min(x, o.x);
    double t = std::min(y, o.y);
    double r = std::max(right(), o.right());
    double b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

}  // namespace fw
