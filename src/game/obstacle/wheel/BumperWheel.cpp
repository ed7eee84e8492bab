/*
 * Throws a body in the same call that catches it, then makes the base picture swell and shrink
 * back. stick goes through this class's own eject, which starts the pulse; the logo is a separate
 * picture and keeps its size.
 */
#include "game/obstacle/wheel/BumperWheel.h"

namespace zindo {

BumperWheel::BumperWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : APowerWheel(std::move(obstacleData), context) {
    bonusImpulsion_ = 50;
}

void BumperWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("bumperWheel");
    logoImage_ = context().art->image("bumperWheel_middle");
}

void BumperWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                            double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    baseScale_ = getBaseScale();
    addCentred(logoImage_, baseScale_);
}

void BumperWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    if (!isDestroyed() && hasStickedObject(object.get())) {
        eject(object);
    }
}

void BumperWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    AWheel::eject(object, free);
    if (isDestroyed() || !baseImage_) {
        return;
    }
    // An interrupted pulse leaves the picture at some size in between, so the scale is reset
    // before a new tween starts from it.
    baseImage_->setScale(baseScale_);
    if (auto running = tween_.lock()) {
        removeFromClock(running.get());
    }
    auto pulse = fw::Tween::create(baseImage_, 0.1, "easeOutBounce");
    // At a base scale of 0.5 the peak is 0.6; the second pass runs reversed and brings the picture
    // back to 0.5.
    pulse->animate("scaleX", baseScale_ * 1.2).animate("scaleY", baseScale_ * 1.2);
    pulse->setRepeatCount(2).setReverse(true);
    tween_ = pulse;
    addToClock(pulse);
}

void BumperWheel::tick(double time) {
    AWheel::tick(time);
}

void BumperWheel::destroy() {
    if (auto running = tween_.lock()) {
        removeFromClock(running.get());
    }
    if (logoImage_) {
        logoImage_->removeFromParent(true);
        logoImage_.reset();
    }
    AWheel::destroy();
}

}  // namespace zindo
