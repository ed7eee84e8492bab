#include "game/obstacle/wheel/AWheel.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "game/core/physics/StickablePhysicObject.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "utils/MathUtils.h"

namespace zindo {

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

}  // namespace

AWheel::Factory AWheel::getWheelClassDefitionByType(const std::string& wheelType) {
    return WheelKinds::shared().get(wheelType).make;
}

std::shared_ptr<AWheel> AWheel::create(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context) {
    return context.kinds().make(std::move(obstacleData), context);
}

AWheel::AWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AObstacle(std::move(obstacleData), context) {
    _type = _obstacleData->getType();
}

void AWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                       double frequency, double currentTime) {
    _position = position;
    _clockwise = clockwise;
    _frequency = frequency;
    _radius = radius;
    initBaseImageDimension();
    if (_baseImage) {
        addChild(_baseImage);
    }
    if (currentTime != 0) {
        initWheelRotation(currentTime);
    }
}

void AWheel::initBaseImageDimension() {
    if (!_baseImage) {
        return;
    }
    _baseImage->setPivot(_baseImage->width() / 2, _baseImage->height() / 2);
    _baseImage->setWidth(2.0 * _radius);
    _baseImage->setHeight(2.0 * _radius);
}

double AWheel::getBaseScale() const {
    return _baseImage ? _baseImage->scaleX() : 1.0;
}

double AWheel::getBaseRotation() const {
    if (!_baseImage) {
        return 0;
    }
    double r = _baseImage->rotation();
    return r < 0 ? r + TWO_PI : r;
}

void AWheel::setBaseImage(const std::string& textureName) {
    _baseImage = context().art->image(textureName);
}

void AWheel::initWheelRotation(double time) {
    if (_baseImage) {
        const double degrees = time * _frequency * 360;
        _baseImage->setRotation(_baseImage->rotation() + degrees * std::numbers::pi / 180);
    }
}

double AWheel::turnWheel(double time) {
    const double degrees = time * _frequency * 360;
    const double delta = degrees * std::numbers::pi / 180;
    if (_baseImage) {
        _baseImage->setRotation(_baseImage->rotation() + delta);
    }
    return delta;
}

double AWheel::angleAround(const fw::Point& point) const {
    if (point.x == _position.x && point.y == _position.y) {
        return 0;
    }
    double angle = MathUtils::getAngle(_position, point, true);
    if (angle < 0) {
        angle += TWO_PI;
    }
    return angle;
}

void AWheel::playStickSound() {
    if (context().sound != nullptr) {
        context().sound->playSound("stick", 0.1 + 0.3 * context().random->nextDouble());
    }
}

void AWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AObstacle::stick(object, playSound);
    object->resetSpeed();
    _objectAngleByObject[object.get()] = angleAround(object->getPosition());
    if (playSound) {
        playStickSound();
    }
}

void AWheel::tick(double time) {
    carryBodies(turnWheel(time));
}

void AWheel::carryBodies(double delta) {
    if (_stickedObjectList.empty()) {
        return;
    }
    const double distance = _radius + WHEEL_STICKED_OBJECT_MARGIN;
    const auto bodies = _stickedObjectList;
    for (const auto& body : bodies) {
        auto it = _objectAngleByObject.find(body.get());
        if (it == _objectAngleByObject.end()) {
            continue;
        }
        double a = it->second + delta;
        if (a < 0) {
            a += TWO_PI;
        } else if (a > TWO_PI) {
            a -= TWO_PI;
        }
        body->setRotation(a + std::numbers::pi / 2);
        body->setPosition(
            fw::Point(_position.x + std::cos(a) * distance, _position.y + std::sin(a) * distance));
        it->second = a;
    }
}

double AWheel::getObjectAngle(const StickablePhysicObject* object) const {
    const auto it = _objectAngleByObject.find(object);
    return it == _objectAngleByObject.end() ? 0.0 : it->second;
}

fw::Point AWheel::getJumpImpulsion(const StickablePhysicObject& stickablePhysicObject) const {
    const double value = getJumpImpulsionValue();
    const fw::Point d = stickablePhysicObject.getPosition() - _position;
    const double length = d.length();
    if (length == 0) {
        // A body exactly at the centre is thrown along its rim angle.
        const double a = getObjectAngle(&stickablePhysicObject);
        return {std::cos(a) * value, std::sin(a) * value};
    }
    return d * (value / length);
}

void AWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    if (!hasStickedObject(object.get())) {
        throw std::logic_error("This object doesnt belong to this wheel");
    }
    object->setJumpImpulsion(getJumpImpulsion(*object), free);
    object->setRotation(0);
    _objectAngleByObject.erase(object.get());
    AObstacle::eject(object, free);
}

std::int32_t AWheel::getClockWise() const {
    if (_frequency > 0) {
        return CLOCKWISE;
    }
    if (_frequency < 0) {
        return COUNTER_CLOCKWISE;
    }
    return CLOCKWISE_NONE;
}

void AWheel::detach(const StickablePhysicObject* object) {
    _objectAngleByObject.erase(object);
    AObstacle::detach(object);
}

void AWheel::setBaseClip(const std::shared_ptr<IGameClip>& clip, bool onTop) {
    auto view = clip->display();
    view->setPivot(view->width() / 2, view->height() / 2);
    int index = -1;
    if (_baseImage) {
        view->setRotation(_baseImage->rotation());
        view->setScaleX(_baseImage->scaleX());
        view->setScaleY(_baseImage->scaleY());
        if (_baseImage->parent() == this) {
            index = getChildIndex(_baseImage.get());
        }
        _baseImage->removeFromParent(!_baseClip);
    }
    if (onTop || index < 0) {
        addChild(view);
    } else {
        addChildAt(view, index);
    }
    _baseImage = view;
    _baseClip = clip;
    addToClock(clip);
    clip->play();
}

void AWheel::releaseBaseClip() {
    if (!_baseClip) {
        return;
    }
    _baseClip->setOnComplete({});
    _baseClip->stop();
    removeFromClock(_baseClip.get());
}

void AWheel::restoreBaseImage(const std::string& textureName, bool onTop) {
    auto still = context().art->image(textureName);
    still->setPivot(still->width() / 2, still->height() / 2);
    int index = -1;
    if (_baseImage) {
        still->setRotation(_baseImage->rotation());
        still->setScaleX(_baseImage->scaleX());
        still->setScaleY(_baseImage->scaleY());
        if (_baseImage->parent() == this) {
            index = getChildIndex(_baseImage.get());
        }
        _baseImage->removeFromParent(true);
    }
    releaseBaseClip();
    _baseClip.reset();
    if (onTop || index < 0) {
        addChild(still);
    } else {
        addChildAt(still, index);
    }
    _baseImage = still;
}

void AWheel::addCentred(const std::shared_ptr<fw::DisplayObject>& picture, double scale) {
    picture->setPivot(picture->width() / 2, picture->height() / 2);
    picture->setScale(scale);
    addChild(picture);
}

void AWheel::placePupil(fw::DisplayObject& pupil, const fw::DisplayObject* target, double eyeSize) const {
    if (target == nullptr || (target->x() == x() && target->y() == y())) {
        pupil.setPosition(0.0, 0.0);
        return;
    }
    const double theta = MathUtils::getAngle(fw::Point(x(), y()), fw::Point(target->x(), target->y()), true);
    const double distance = eyeSize * 0.2 * getBaseScale();
    pupil.setPosition(std::cos(theta) * distance, std::sin(theta) * distance);
}

void AWheel::destroy() {
    releaseBaseClip();
    _baseClip.reset();
    if (_baseImage) {
        _baseImage->removeFromParent(true);
        _baseImage.reset();
    }
    _objectAngleByObject.clear();
    AObstacle::destroy();
}

}  // namespace zindo
