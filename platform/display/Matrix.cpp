/*
 * Does the arithmetic for combining and inverting affine transforms; a new step goes after the
 * existing ones, so scale(2, 2) followed by translate(5, 0) sends x = 3 to 11.
 */
#include "platform/display/Matrix.h"

#include <cmath>
#include <stdexcept>

namespace fw {

Matrix Matrix::then(const Matrix& m) const {
    return {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
            c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
}

void Matrix::concat(const Matrix& m) {
    *this = then(m);
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

void Matrix::scale(double sx, double sy) {
    concat(Matrix(sx, 0, 0, sy, 0, 0));
}

void Matrix::rotate(double angle) {
    double cs = std::cos(angle);
    double sn = std::sin(angle);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::invert() {
    double det = determinant();
    if (det == 0.0 || !std::isfinite(det)) {
        throw std::domain_error("Matrix cannot be inverted");
    }
    double na = d / det;
    double nb = -b / det;
    double nc = -c / det;
    double nd = a / det;
    // The inverse offset is the old offset put through the inverted linear part and negated: a = d
    // = 2 with tx = 10 gives na = 0.5 and ntx = -5.
    double ntx = -(na * tx + nc * ty);
    double nty = -(nb * tx + nd * ty);
    *this = Matrix(na, nb, nc, nd, ntx, nty);
}

Matrix Matrix::inverted() const {
    Matrix m = *this;
    m.invert();
    return m;
}

}  // namespace fw
