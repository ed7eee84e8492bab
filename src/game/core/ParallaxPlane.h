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

    double parallax() const { return parallax_; }
    bool isForeground() const { return isForeground_; }
    bool sticked() const { return sticked_; }
    std::int32_t offset() const { return offset_; }
    double speedX() const { return speedX_; }
    double speedY() const { return speedY_; }
    double floatX() const { return floatX_; }
    double floatY() const { return floatY_; }
    void setFloatX(double value) { floatX_ = value; }
    void setFloatY(double value) { floatY_ = value; }
    double precalcWidth() const { return precalcWidth_; }
    double precalcHeight() const { return precalcHeight_; }
    // Measures the built plane; raises when it has no size (it could not be wrapped).
    void measure(const std::string& textureName);

    // Brings `value` into the wrap range of a plane of tile length `tile` on a view of length `view`:
    // below -view, up to within -tile..; otherwise down to at most 0. `tile` must be positive.
    static double wrap(double value, double view, double tile);

    void clean();

private:
    double parallax_;
    bool isForeground_;
    bool sticked_;
    std::int32_t offset_;
    double speedX_;
    double speedY_;
    double floatX_ = 0.0;
    double floatY_ = 0.0;
    double precalcWidth_ = 0.0;
    double precalcHeight_ = 0.0;
};

}  // namespace zindo
