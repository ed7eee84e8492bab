/*
 * Checks and stores the screen's size and density in one process-wide object and derives the
 * diagonal from them.
 */
#include "platform/runtime/Device.h"

#include <cmath>
#include <stdexcept>

namespace fw {

void Device::setScreenSize(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) {
        throw std::invalid_argument("Device::setScreenSize: the size must be positive");
    }
    screenWidthPx_ = widthPx;
    screenHeightPx_ = heightPx;
}

void Device::setDpi(double dpi) {
    // The negated test also refuses NaN, which fails dpi > 0.0.
    if (!(dpi > 0.0) || !std::isfinite(dpi)) {
        throw std::invalid_argument("Device::setDpi: the density must be positive");
    }
    dpi_ = dpi;
}

// With the defaults, 854 / 160 = 5.34 and 480 / 160 = 3, so about 6.12 inches.
double Device::diagonalInches() const {
    double w = screenWidthPx_ / dpi_;
    double h = screenHeightPx_ / dpi_;
    return std::sqrt(w * w + h * h);
}

Device& Device::instance() {
    static Device device;
    return device;
}

}  // namespace fw
