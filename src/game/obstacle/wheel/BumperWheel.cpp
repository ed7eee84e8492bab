#include "game/obstacle/wheel/BumperWheel.h"

namespace zindo {

BumperWheel::BumperWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : APowerWheel(std::move(obstacleData), context) {
    _bonusImpulsion = 50;
}

void BumperWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("bumperWheel");
    _logoImage = context().art->image("bumperWheel_middle");
}

void BumperWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                            double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    _baseScale = getBaseScale();
    addCentred(_logoImage, _baseScale);
}

void BumperWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    if (!isDestroyed() && hasStickedObject(object.get())) {
        eject(object);
    }
}

void BumperWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    AWheel::eject(object, free);
    if (isDestroyed() || !_baseImage) {
        return;
    }
    _baseImage->setScale(_baseScale);
    if (auto running = _tween.lock()) {
        removeFromClock(running.get());
    }
    auto pulse = fw::Tween::create(_baseImage, 0.1, "easeOutBounce");
    pulse->animate("scaleX", _baseScale * 1.2).animate("scaleY", _baseScale * 1.2);
    pulse->setRepeatCount(2).setReverse(true);
    _tween = pulse;
    addToClock(pulse);
}

void BumperWheel::tick(double time) {
    AWheel::tick(time);
}

void BumperWheel::destroy() {
    if (auto running = _tween.lock()) {
        removeFromClock(running.get());
    }
    if (_logoImage) {
        _logoImage->removeFromParent(true);
        _logoImage.reset();
    }
    AWheel::destroy();
}

}  // namespace zindo
