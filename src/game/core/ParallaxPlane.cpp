/*
 * Supplies what an endlessly scrolling plane needs to stay in range: measure records its built
 * size once and rejects an unusable one, and wrap folds a position by whole tile lengths without
 * touching the plane.
 */
#include "game/core/ParallaxPlane.h"

#include <cmath>
#include <stdexcept>

namespace zindo {

ParallaxPlane::ParallaxPlane(double parallax, bool isForeground, bool sticked, std::int32_t offset,
                             double speedX, double speedY)
    : parallax_(parallax),
      isForeground_(isForeground),
      sticked_(sticked),
      offset_(offset),
      speedX_(speedX),
      speedY_(speedY) {}

// Call this after the tiles have been added, since the size is read from the sprite as it stands.
// The negated comparisons reject NaN as well as zero.
void ParallaxPlane::measure(const std::string& textureName) {
    precalcWidth_ = width();
    precalcHeight_ = height();
    if (!(precalcWidth_ > 0) || !(precalcHeight_ > 0) || !std::isfinite(precalcWidth_) ||
        !std::isfinite(precalcHeight_)) {
        throw std::runtime_error("parallax plane \"" + textureName +
                                 "\" has no size; its texture is missing or empty");
    }
}

// With a view of 480 and a tile of 960, -700 stays as it is, -1000 gains one tile and becomes -40,
// and 100 loses one and becomes -860. A value that is not finite restarts at 0.
double ParallaxPlane::wrap(double value, double view, double tile) {
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value < -view) {
        if (value < -tile) {
            value += tile * std::ceil((-tile - value) / tile);
            // Rounding may leave it a hair short.
            if (value < -tile) {
                value += tile;
            }
        }
    } else if (value > 0) {
        value -= tile * std::ceil(value / tile);
        if (value > 0) {
            value -= tile;
        }
    }
    return value;
}

void ParallaxPlane::clean() {
    removeChildren(0, -1, true);
}

}  // namespace zindo
