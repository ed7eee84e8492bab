#pragma once

#include "platform/display/Point.h"

namespace zindo {

// A straight line y = slope * x + yIntercept. Walls and their faces are such lines; a vertical line has no
// such form, which is why the level reader nudges the ends of a vertical wall.
class LineEquation {
public:
    LineEquation() = default;
    LineEquation(double slope, double yIntercept) : _slope(slope), _yIntercept(yIntercept) {}

    void init(double slope, double yIntercept);
    // Makes this the line through p1 and p2.
    void getLineEquationByPoint(const fw::Point& p1, const fw::Point& p2);
    static LineEquation throughPoints(const fw::Point& p1, const fw::Point& p2);

    double getYPosition(double x) const { return _slope * x + _yIntercept; }
    double getSlope() const { return _slope; }
    double getYIntercept() const { return _yIntercept; }

    // The foot of the perpendicular from `point` onto this line.
    fw::Point project(const fw::Point& point) const;

private:
    double _slope = 0.0;
    double _yIntercept = 0.0;
};

}  // namespace zindo
