#pragma once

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
};

}  // namespace fw
