#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace zindo {

// Plane geometry for the game core, in display coordinates (x to the right, y downward).
// The formulas are kept exactly as the physics relies on them, quirks included: equal points give a NaN
// angle, a leading coefficient of 0 is not handled, collinear segments always count as meeting.
class MathUtils {
public:
    MathUtils() = delete;

    static double distance(const fw::Point& p1, const fw::Point& p2);
    // The direction of p1 -> p2 in radians; with flashMode, mapped to [-pi, pi) measured clockwise on
    // screen from the positive x axis; without it, the unsigned angle to the horizontal (0 to pi/2).
    static double getAngle(const fw::Point& p1, const fw::Point& p2, bool flashMode = false);
    // Strict overlap of the two rectangles' extents (shared edges do not overlap).
    static bool hitTestRectangleRectangle(const fw::Rectangle& rect1, const fw::Rectangle& rect2);
    // The real roots of a*x^2 + b*x + c: none, [-b / 2a], or [(-b - sqrt d) / 2a, (-b + sqrt d) / 2a].
    static std::vector<double> resolveQuadraticEquation(double a, double b, double c);
    // 2 when the discriminant is positive, 0 when negative, 1 otherwise (also for NaN).
    static std::int32_t getNumSolutionOfQuadraticFunction(double a, double b, double c);
    // Whether segment (x1, y1)-(x2, y2) meets segment (x3, y3)-(x4, y4), by two side tests.
    static bool doesSegmentIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                                     double x4, double y4);
    static fw::Point getVector(const fw::Point& p1, const fw::Point& p2);
    static double getDotProduct(const fw::Point& vec1, const fw::Point& vec2);
};

}  // namespace zindo
