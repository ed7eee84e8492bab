/*
 * Derives a line from two points and projects points onto it, in slope and intercept form.
 */
#include "math/LineEquation.h"

namespace zindo {

void LineEquation::init(double slope, double yIntercept) {
    slope_ = slope;
    yIntercept_ = yIntercept;
}

void LineEquation::getLineEquationByPoint(const fw::Point& p1, const fw::Point& p2) {
    // The points must differ in x, since their x distance is the divisor.
    slope_ = (p2.y - p1.y) / (p2.x - p1.x);
    yIntercept_ = p1.y - slope_ * p1.x;
}

LineEquation LineEquation::throughPoints(const fw::Point& p1, const fw::Point& p2) {
    LineEquation line;
    line.getLineEquationByPoint(p1, p2);
    return line;
}

fw::Point LineEquation::project(const fw::Point& point) const {
    // For y = x and the point (2, 0), x is (2 + 0) / 2 = 1, giving (1, 1).
    const double x = (point.x + slope_ * (point.y - yIntercept_)) / (1.0 + slope_ * slope_);
    return {x, getYPosition(x)};
}

}  // namespace zindo
