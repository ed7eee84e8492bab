#pragma once

#include <algorithm>
#include <span>

#include "platform/display/Point.h"

namespace fw {

// An axis-aligned rectangle: top-left corner plus size.
struct Rectangle {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    Rectangle() = default;
    Rectangle(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0.0 || height <= 0.0; }

    // Left and top edges are inside, right and bottom edges are outside.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool contains(const Point& p) const { return contains(p.x, p.y); }
    bool intersects(const Rectangle& o) const;
    Rectangle intersection(const Rectangle& o) const;
    // Smallest rectangle holding both (an empty rectangle still counts as its corner point).
    Rectangle unionWith(const Rectangle& o) const;

    bool operator==(const Rectangle& o) const = default;

    // The least and greatest coordinates of some points (the corners of a transformed rectangle); the
    // points must not be empty.
    struct Extent {
        double minX, minY, maxX, maxY;
    };
    static Extent extentOf(std::span<const Point> points) {
        Extent e{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const Point& p : points) {
            e.minX = std::min(e.minX, p.x);
            e.maxX = std::max(e.maxX, p.x);
            e.minY = std::min(e.minY, p.y);
            e.maxY = std::max(e.maxY, p.y);
        }
        return e;
    }
    // The smallest axis-aligned rectangle holding the points.
    static Rectangle boundsOf(std::span<const Point> points) {
        const Extent e = extentOf(points);
        return {e.minX, e.minY, e.maxX - e.minX, e.maxY - e.minY};
    }
};

}  // namespace fw
