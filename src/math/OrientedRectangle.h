#pragma once

#include <array>

#include "math/LineEquation.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace zindo {

// A rectangle at any angle, given by its corners a, b, c, d in order around it. The edge vectors ab and bc
// and their squared lengths are worked out once, so the inside test is two dot products per edge.
class OrientedRectangle {
public:
    OrientedRectangle(const fw::Point& a, const fw::Point& b, const fw::Point& c, const fw::Point& d);

    // The rectangle whose centre line runs from `startPosition` to `endPosition` (on `lineEquation`) and
    // which reaches `distance` on each side of it.
    static OrientedRectangle defineOrientedRectangleWithEquation(const fw::Point& startPosition,
                                                                 const fw::Point& endPosition,
                                                                 const LineEquation& lineEquation,
                                                                 double distance);

    // Edges and corners count as inside.
    bool isPointInside(const fw::Point& point) const;
    // The axis-aligned rectangle spanned by the four corners.
    fw::Rectangle getBounds() const;
    OrientedRectangle clone() const { return *this; }
    const std::array<fw::Point, 4>& getVertice() const { return vertice_; }

private:
    std::array<fw::Point, 4> vertice_;
    fw::Point ab_;
    fw::Point bc_;
    double abLengthSquared_;
    double bcLengthSquared_;
};

}  // namespace zindo
