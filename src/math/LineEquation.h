#pragma once

#include "platform/display/Point.h"

namespace zindo {

// A straight line y = slope * x + yIntercept. Walls and their faces are such lines; a vertical line has no
// such form, which is why the level reader nudges the ends of a vertical wall.
class LineEquation {
public:
    LineEquation() = default;
    LineEquation(double slope, double yIntercept) : slope_(slope), yIntercept_(yIntercept) {}

    void init(double slope, double yIntercept);
    // Makes this the line through p1 and p2.
    void getLineEquationByPoint(const fw::Point& p1, const fw::Point& p2);
    static LineEquation throughPoints(const fw::Point& p1, const fw::Point& p2);

    double getYPosition(double x) const { return slope_ * x + yIntercept_; }
    double getSlope() const { return slope_; }
    double getYIntercept() const { return yIntercept_; }

    // The foot of the perpendicular from `point` onto this line.
    fw::Point project(const fw::Point& point) const;

private:
    double slope_ = 0.0;
    double yIntercept_ = 0.0;
};

}  // namespace zindo
