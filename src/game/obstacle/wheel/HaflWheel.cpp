/*
 * Splits the wheel into a deadly and a plain half by comparing the touching body's angle with the
 * current rotation of the base picture. stick() asks isOnSpikes() first and passes the body to the
 * common wheel only on the plain half. Each tick also moves the pupil according to a weakly held
 * target.
 */
#include "game/obstacle/wheel/HaflWheel.h"

#include <numbers>

#include "game/core/physics/Player.h"

namespace zindo {

HaflWheel::HaflWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    startingAngle_ = obstacleData_->getData().angle;
}

void HaflWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("halfWheel");
    // The pupil is only fetched here; initWheel() attaches it once the base scale can be read.
    pupilImage_ = context().art->image("eyePupil");
}

void HaflWheel::initWheelRotation(double time) {
    if (baseImage_) {
        // Turns are converted to degrees and the record's angle is added: time 0.5, frequency 0.5
        // and angle 90 give 180 degrees, or π. The result is added to the present rotation, so
        // each call turns the picture further.
        const double degrees = time * frequency_ * 360 + startingAngle_;
        baseImage_->setRotation(baseImage_->rotation() + degrees * std::numbers::pi / 180);
    }
}

void HaflWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                          double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    if (currentTime == 0) {
        initWheelRotation(0);
    }
    const double s = getBaseScale();
    addCentred(pupilImage_, s);
    eyeSize_ = 35 * s;
}

bool HaflWheel::isOnSpikes(const fw::Point& point) const {
    constexpr double twoPi = 2 * std::numbers::pi;
    const double a = angleAround(point);
    const double r = getBaseRotation();
    // The difference is brought into one turn before the test. A body at 0.5 on a wheel turned by
    // 1.0 gives -0.5, which becomes about 5.78; that is above π, so it is on the plain half.
    double d = a - r;
    if (d > twoPi) {
        d -= twoPi;
    } else if (d < 0) {
        d += twoPi;
    }
    return d >= 0 && d <= std::numbers::pi;
}

void HaflWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    if (isOnSpikes(object->getPosition())) {
        if (auto hero = std::dynamic_pointer_cast<Player>(object)) {
            hero->picked(getName());
        }
        // Returning here keeps the body off the wheel, even when it is not a Player and nothing is
        // killed.
        return;
    }
    AWheel::stick(object, playSound);
}

void HaflWheel::tick(double time) {
    AWheel::tick(time);
    if (pupilImage_) {
        // The target is held weakly, so the wheel does not keep it alive; placePupil() gets a null
        // pointer once it is gone.
        auto target = target_.lock();
        placePupil(*pupilImage_, target.get(), eyeSize_);
    }
}

void HaflWheel::setTarget(const std::shared_ptr<StickablePhysicObject>& target) {
    target_ = target;
}

void HaflWheel::destroy() {
    if (pupilImage_) {
        pupilImage_->removeFromParent(true);
        pupilImage_.reset();
    }
    target_.reset();
    AWheel::destroy();
}

}  // namespace zindo
