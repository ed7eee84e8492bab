/*
 * Turns a wheel and carries its stuck bodies round the rim. stick stores a body's angle, tick
 * turns the picture and adds the same change to the stored angles, and eject throws the body
 * outward from the centre. The angle map is keyed by raw pointer and must lose its entry whenever
 * the base list loses the body. The visible picture is either a still image or a clip's view, and
 * swapping them keeps rotation, scale and layer.
 */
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
    type_ = obstacleData_->getType();
}

void AWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                       double frequency, double currentTime) {
    position_ = position;
    clockwise_ = clockwise;
    frequency_ = frequency;
    radius_ = radius;
    // The picture must already be set and radius_ stored, since this call sizes the one from the
    // other. A wheel without a picture still works.
    initBaseImageDimension();
    if (baseImage_) {
        addChild(baseImage_);
    }
    // A wheel that appears when the clock is already running is turned to the angle it would have
    // reached by then.
    if (currentTime != 0) {
        initWheelRotation(currentTime);
    }
}

void AWheel::initBaseImageDimension() {
    if (!baseImage_) {
        return;
    }
    // The pivot is taken from the picture's own size, before it is stretched to the wheel's
    // diameter.
    baseImage_->setPivot(baseImage_->width() / 2, baseImage_->height() / 2);
    baseImage_->setWidth(2.0 * radius_);
    baseImage_->setHeight(2.0 * radius_);
}

double AWheel::getBaseScale() const {
    return baseImage_ ? baseImage_->scaleX() : 1.0;
}

double AWheel::getBaseRotation() const {
    if (!baseImage_) {
        return 0;
    }
    double r = baseImage_->rotation();
    // Brings a negative rotation into the positive range: -π/2 becomes 3π/2.
    return r < 0 ? r + TWO_PI : r;
}

void AWheel::setBaseImage(const std::string& textureName) {
    baseImage_ = context().art->image(textureName);
}

void AWheel::initWheelRotation(double time) {
    if (baseImage_) {
        const double degrees = time * frequency_ * 360;
        baseImage_->setRotation(baseImage_->rotation() + degrees * std::numbers::pi / 180);
    }
}

double AWheel::turnWheel(double time) {
    // At frequency 0.5, a step of 0.02 turns 3.6 degrees, about 0.063 radians. The change is
    // returned even without a picture, so bodies still move.
    const double degrees = time * frequency_ * 360;
    const double delta = degrees * std::numbers::pi / 180;
    if (baseImage_) {
        baseImage_->setRotation(baseImage_->rotation() + delta);
    }
    return delta;
}

double AWheel::angleAround(const fw::Point& point) const {
    // The centre has no direction, so its angle is defined as 0.
    if (point.x == position_.x && point.y == position_.y) {
        return 0;
    }
    double angle = MathUtils::getAngle(position_, point, true);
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
    // The base call comes first because it raises on a body already stuck, before its speed or
    // angle is touched.
    AObstacle::stick(object, playSound);
    object->resetSpeed();
    // Only the angle is kept; the next tick places the body at the fixed rim distance, wherever it
    // touched.
    objectAngleByObject_[object.get()] = angleAround(object->getPosition());
    if (playSound) {
        playStickSound();
    }
}

void AWheel::tick(double time) {
    carryBodies(turnWheel(time));
}

void AWheel::carryBodies(double delta) {
    if (stickedObjectList_.empty()) {
        return;
    }
    const double distance = radius_ + WHEEL_STICKED_OBJECT_MARGIN;
    // Iterating over a copy keeps the loop valid if the member list changes. A body with no stored
    // angle is skipped.
    const auto bodies = stickedObjectList_;
    for (const auto& body : bodies) {
        auto it = objectAngleByObject_.find(body.get());
        if (it == objectAngleByObject_.end()) {
            continue;
        }
        double a = it->second + delta;
        // One correction is enough while a step stays within a full turn: 6.2 + 0.2 = 6.4 wraps to
        // about 0.117.
        if (a < 0) {
            a += TWO_PI;
        } else if (a > TWO_PI) {
            a -= TWO_PI;
        }
        // The quarter turn points the body's feet at the centre. At the top, where the angle is
        // 3π/2, the sum is a full turn and the body stands upright.
        body->setRotation(a + std::numbers::pi / 2);
        body->setPosition(
            fw::Point(position_.x + std::cos(a) * distance, position_.y + std::sin(a) * distance));
        it->second = a;
    }
}

double AWheel::getObjectAngle(const StickablePhysicObject* object) const {
    const auto it = objectAngleByObject_.find(object);
    return it == objectAngleByObject_.end() ? 0.0 : it->second;
}

fw::Point AWheel::getJumpImpulsion(const StickablePhysicObject& stickablePhysicObject) const {
    const double value = getJumpImpulsionValue();
    const fw::Point d = stickablePhysicObject.getPosition() - position_;
    const double length = d.length();
    if (length == 0) {
        // A body exactly at the centre is thrown along its rim angle.
        const double a = getObjectAngle(&stickablePhysicObject);
        return {std::cos(a) * value, std::sin(a) * value};
    }
    // Keeps the direction from the centre and sets the length to the value: an offset of (30, -40)
    // with 200 gives (120, -160).
    return d * (value / length);
}

void AWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    if (!hasStickedObject(object.get())) {
        throw std::logic_error("This object doesnt belong to this wheel");
    }
    // The impulsion is computed while the angle entry exists, because a body at the exact centre
    // needs it. setJumpImpulsion also requires the body to be stuck still.
    object->setJumpImpulsion(getJumpImpulsion(*object), free);
    object->setRotation(0);
    objectAngleByObject_.erase(object.get());
    AObstacle::eject(object, free);
}

std::int32_t AWheel::getClockWise() const {
    // The direction comes from the sign of the frequency, not from the clockwise_ value given to
    // initWheel.
    if (frequency_ > 0) {
        return CLOCKWISE;
    }
    if (frequency_ < 0) {
        return COUNTER_CLOCKWISE;
    }
    return CLOCKWISE_NONE;
}

void AWheel::detach(const StickablePhysicObject* object) {
    objectAngleByObject_.erase(object);
    AObstacle::detach(object);
}

void AWheel::setBaseClip(const std::shared_ptr<IGameClip>& clip, bool onTop) {
    auto view = clip->display();
    view->setPivot(view->width() / 2, view->height() / 2);
    int index = -1;
    if (baseImage_) {
        view->setRotation(baseImage_->rotation());
        view->setScaleX(baseImage_->scaleX());
        view->setScaleY(baseImage_->scaleY());
        if (baseImage_->parent() == this) {
            // The layer is read before the old picture is removed, since removal loses it. Without
            // one, or with onTop, the new view goes above the other children.
            index = getChildIndex(baseImage_.get());
        }
        baseImage_->removeFromParent(!baseClip_);
    }
    if (onTop || index < 0) {
        addChild(view);
    } else {
        addChildAt(view, index);
    }
    baseImage_ = view;
    baseClip_ = clip;
    addToClock(clip);
    clip->play();
}

void AWheel::releaseBaseClip() {
    if (!baseClip_) {
        return;
    }
    // The callback is cleared first, so stopping the clip can't run it.
    baseClip_->setOnComplete({});
    baseClip_->stop();
    removeFromClock(baseClip_.get());
}

void AWheel::restoreBaseImage(const std::string& textureName, bool onTop) {
    auto still = context().art->image(textureName);
    still->setPivot(still->width() / 2, still->height() / 2);
    int index = -1;
    if (baseImage_) {
        still->setRotation(baseImage_->rotation());
        still->setScaleX(baseImage_->scaleX());
        still->setScaleY(baseImage_->scaleY());
        if (baseImage_->parent() == this) {
            index = getChildIndex(baseImage_.get());
        }
        baseImage_->removeFromParent(true);
    }
    // The clip must leave the clock before the pointer is reset, because removal looks it up by
    // that pointer.
    releaseBaseClip();
    baseClip_.reset();
    if (onTop || index < 0) {
        addChild(still);
    } else {
        addChildAt(still, index);
    }
    baseImage_ = still;
}

void AWheel::addCentred(const std::shared_ptr<fw::DisplayObject>& picture, double scale) {
    // The pivot is set before scaling, so it is measured on the unscaled picture.
    picture->setPivot(picture->width() / 2, picture->height() / 2);
    picture->setScale(scale);
    addChild(picture);
}

void AWheel::placePupil(fw::DisplayObject& pupil, const fw::DisplayObject* target, double eyeSize) const {
    // With no target, or one at the wheel's own position, there is no direction to look in and the
    // pupil is centred.
    if (target == nullptr || (target->x() == x() && target->y() == y())) {
        pupil.setPosition(0.0, 0.0);
        return;
    }
    const double theta = MathUtils::getAngle(fw::Point(x(), y()), fw::Point(target->x(), target->y()), true);
    // The pupil moves a fifth of the eye size, scaled with the wheel: size 50 at scale 0.8 gives 8
    // units.
    const double distance = eyeSize * 0.2 * getBaseScale();
    pupil.setPosition(std::cos(theta) * distance, std::sin(theta) * distance);
}

void AWheel::destroy() {
    // The clip is released while still held, and the base runs last to clear the clock and notify
    // the bodies.
    releaseBaseClip();
    baseClip_.reset();
    if (baseImage_) {
        baseImage_->removeFromParent(true);
        baseImage_.reset();
    }
    objectAngleByObject_.clear();
    AObstacle::destroy();
}

}  // namespace zindo
