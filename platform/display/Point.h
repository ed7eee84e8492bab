/*
 * A small value type for coordinates and vector arithmetic; its operators leave both operands
 * unchanged and return a new point.
 */
#pragma once

#include <cmath>

namespace fw {

// A 2D point or vector in points (logical units).
struct Point {
    double x = 0.0;
    double y = 0.0;

    Point() = default;
    Point(double px, double py) : x(px), y(py) {}

    double length() const { return std::hypot(x, y); }
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator*(double s) const { return {x * s, y * s}; }
    // Compares exactly, so results that differ only by rounding are unequal.
    bool operator==(const Point& o) const = default;

    static double distance(const Point& a, const Point& b) { return (a - b).length(); }
};

}  // namespace fw
