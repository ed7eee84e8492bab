#include "game/obstacle/wheel/StopWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zindo {

StopWheel::StopWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    _originalFrequency = _obstacleData->number("frequency");
}

void StopWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("basicWheelBG");
    _onCircleImage = context().art->image("stopWheel_circle");
    _frontImage = context().art->image("stopWheel");
    _onLogoImage = context().art->image("stopWheel_on");
}

void StopWheel::initBaseImageDimension() {
    AWheel::initBaseImageDimension();
    const double s = getBaseScale();
    for (const auto& picture : {_onCircleImage, _frontImage, _onLogoImage}) {
        picture->setPivot(picture->width() / 2, picture->height() / 2);
        picture->setScale(s);
    }
    if (_originalFrequency < 0) {
        _onCircleImage->setScaleX(-s);
    }
}

void StopWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                          double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    addChild(_onCircleImage);
    addChild(_frontImage);
    addChild(_onLogoImage);
}

void StopWheel::comeBack() {
    _state = STATE_MOVING;
    _onCircleImage->setVisible(true);
    _onLogoImage->setVisible(true);
}

void StopWheel::eject(const std::shared_ptr<StickablePhysicObject>& /*object*/, bool /*free*/) {
    if (_state == STATE_MOVING && std::abs(_frequency) >= std::abs(_originalFrequency)) {
        _state = STATE_SLOW;
        _stopCount = 0;
        _onCircleImage->setVisible(false);
        _onLogoImage->setVisible(false);
        return;
    }
    const auto bodies = _stickedObjectList;
    for (const auto& body : bodies) {
        if (hasStickedObject(body.get())) {
            AWheel::eject(body, true);
        }
    }
    if (!isDestroyed()) {
        comeBack();
    }
}

void StopWheel::tick(double time) {
    const double step = SPEED_STEP_RATIO * std::abs(_originalFrequency);
    if (_state == STATE_SLOW) {
        if (_frequency > MIN_FREQUENCY) {
            _frequency = std::max(_frequency - step, MIN_FREQUENCY);
        } else if (_frequency < -MIN_FREQUENCY) {
            _frequency = std::min(_frequency + step, -MIN_FREQUENCY);
        }
        _stopCount += time;
        if (_stopCount > STOP_DURATION) {
            comeBack();
        }
    } else {
        const double turn = time * 2 * std::numbers::pi;
        _onCircleImage->setRotation(_onCircleImage->rotation() + (_frequency > 0 ? turn : -turn));
        if (_frequency > 0 && _frequency < _originalFrequency) {
            _frequency = std::min(_frequency + step, _originalFrequency);
        } else if (_frequency < 0 && _frequency > _originalFrequency) {
            _frequency = std::max(_frequency - step, _originalFrequency);
        }
    }
    AWheel::tick(time);
}

void StopWheel::destroy() {
    for (auto* picture : {&_onCircleImage, &_frontImage, &_onLogoImage}) {
        if (*picture) {
            (*picture)->removeFromParent(true);
            picture->reset();
        }
    }
    AWheel::destroy();
}

}  // namespace zindo
