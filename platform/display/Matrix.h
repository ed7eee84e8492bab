#pragma once

#include "platform/display/Point.h"

namespace fw {

// A 2D affine transform:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct Matrix {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    Matrix() = default;
    Matrix(double ma, double mb, double mc, double md, double mtx, double mty)
        : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty) {}

    void identity() { *this = Matrix(); }
    // Appends `m`: the result first applies this transform, then `m`.
    void concat(const Matrix& m);
    // Returns this transform followed by `m`.
    Matrix then(const Matrix& m) const;
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double angle);
    // Throws std::domain_error when the matrix cannot be inverted (determinant 0).
    void invert();
    Matrix inverted() const;
    double determinant() const { return a * d - b * c; }

    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point transformPoint(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }

    bool operator==(const Matrix& o) const = default;
};

}  // namespace fw
