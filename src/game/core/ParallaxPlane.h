#pragma once

#include <cstdint>

#include "platform/display/Sprite.h"

namespace zindo {

// One plane of a parallax background: its tiles as children, its scroll factor and drift, and its
// position kept as reals. Its measured size is taken once, when its tiles are built.
class ParallaxPlane : public fw::Sprite {
public:
    ParallaxPlane(double parallax, bool isForeground, bool sticked, std::int32_t offset, double speedX,
                  double speedY);

    double parallax() const { return _parallax; }
    bool isForeground() const { return _isForeground; }
    bool sticked() const { return _sticked; }
    std::int32_t offset() const { return _offset; }
    double speedX() const { return _speedX; }
    double speedY() const { return _speedY; }
    double floatX() const { return _floatX; }
    double floatY() const { return _floatY; }
    void setFloatX(double value) { _floatX = value; }
    void setFloatY(double value) { _floatY = value; }
    double precalcWidth() const { return _precalcWidth; }
    double precalcHeight() const { return _precalcHeight; }
    // Measures the built plane; raises when it has no size (it could not be wrapped).
    void measure(const std::string& textureName);

    // Brings `value` into the wrap range of a plane of tile length `tile` on a view of length `view`:
    // below -view, up to within -tile..; otherwise down to at most 0. `tile` must be positive.
    static double wrap(double value, double view, double tile);

    void clean();

private:
    double _parallax;
    bool _isForeground;
    bool _sticked;
    std::int32_t _offset;
    double _speedX;
    double _speedY;
    double _floatX = 0.0;
    double _floatY = 0.0;
    double _precalcWidth = 0.0;
    double _precalcHeight = 0.0;
};

}  // namespace zindo
