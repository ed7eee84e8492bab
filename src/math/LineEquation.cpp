#include "math/LineEquation.h"

namespace zindo {

void LineEquation::init(double slope, double yIntercept) {
    _slope = slope;
    _yIntercept = yIntercept;
}

void LineEquation::getLineEquationByPoint(const fw::Point& p1, const fw::Point& p2) {
    _slope = (p2.y - p1.y) / (p2.x - p1.x);
    _yIntercept = p1.y - _slope * p1.x;
}

LineEquation LineEquation::throughPoints(const fw::Point& p1, const fw::Point& p2) {
    LineEquation line;
    line.getLineEquationByPoint(p1, p2);
    return line;
}

fw::Point LineEquation::project(const fw::Point& point) const {
    const double x = (point.x + _slope * (point.y - _yIntercept)) / (1.0 + _slope * _slope);
    return {x, getYPosition(x)};
}

}  // namespace zindo
