/*
 * Holds bodies on a turning wheel until the turn carries one past a fixed axis, then throws it.
 * tick finds the crossing, pins the body on the axis and queues it in ejectedObjectList_;
 * startSpring stops the wheel and plays the spring clip, and onSpringComplete restores the wheel
 * and throws the queued bodies. ejecting_ marks the time between these two. The record's angle is
 * in degrees, while rim angles and picture rotations are in radians.
 */
#include "game/obstacle/wheel/AutomaticWheel.h"

#include <cmath>
#include <numbers>

#include "game/core/physics/StickablePhysicObject.h"
#include "platform/core/Int32.h"

namespace zindo {

AutomaticWheel::AutomaticWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : APowerWheel(std::move(obstacleData), context) {
    axeAngle_ = normaliseAngle(obstacleData_->getData().angle);
    radAxeAngle_ = axeAngle_ * std::numbers::pi / 180;
}

double AutomaticWheel::normaliseAngle(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    double a = std::fmod(degrees, 360.0);
    if (a < 0) {
        a += 360;
    }
    // Adding 360 to a tiny negative remainder can round to exactly 360, which becomes 0 here to
    // keep the range half open; -90 simply gives 270.
    return a >= 360 ? 0 : a;
}

std::optional<std::string> AutomaticWheel::checkEntry(ObstacleEntry& entry) {
    if (entry.frequency == 0) {
        return std::string("\"frequency\" 0: an ejectWheel that does not turn never throws the hero");
    }
    entry.angle = normaliseAngle(entry.angle);
    return std::nullopt;
}

void AutomaticWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("wheelEject");
    arrowImage_ = context().art->image("ejectArrow");
}

void AutomaticWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                               double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    addCentred(arrowImage_, getBaseScale());
    arrowImage_->setRotation(radAxeAngle_);
}

// Tests the record's frequency, since frequency_ is also 0 while the spring plays.
void AutomaticWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    // A tap never frees a body, but a wheel that cannot turn would hold it for ever: that one lets go.
    if (!ejecting_ && obstacleData_->getData().frequency == 0) {
        AWheel::eject(object, free);
    }
}

void AutomaticWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
}

// The angle before the turn lies outside 0 to 360 when the turn crossed the zero angle, so the
// axis is shifted by a full turn to match. With after 5 and delta 10, before is -5 and an axis of
// 358 becomes -2, which lies between them. Both ends count as reached.
bool AutomaticWheel::reachesAxis(double axis, double after, double delta) {
    const double before = after - delta;
    if (delta < 0) {
        const double a = (before > 360 && axis < -delta) ? axis + 360 : axis;
        return before >= a && a >= after;
    }
    if (delta > 0) {
        const double a = (before < 0 && axis + delta > 360) ? axis - 360 : axis;
        return before <= a && a <= after;
    }
    return false;
}

void AutomaticWheel::tick(double time) {
    AWheel::tick(time);
    if (ejecting_ && baseClip_) {
        const double s = getBaseScale();
        radius_ = fw::toInt32(baseClip_->frameWidth() * s / 2);
    }
    if (stickedObjectList_.empty()) {
        return;
    }
    // Worked out before the loop because startSpring sets frequency_ to 0, and a second body
    // crossing in the same tick must still be tested.
    const double delta = 360 * time * frequency_;
    const auto bodies = stickedObjectList_;
    for (const auto& body : bodies) {
        const double after = getObjectAngle(body.get()) * 180 / std::numbers::pi;
        if (!reachesAxis(axeAngle_, after, delta)) {
            continue;
        }
        body->setRotation(radAxeAngle_ + std::numbers::pi / 2);
        const double distance = radius_ + 5;
        body->setPosition(fw::Point(position_.x + std::cos(radAxeAngle_) * distance,
                                    position_.y + std::sin(radAxeAngle_) * distance));
        objectAngleByObject_[body.get()] = radAxeAngle_;
        ejectedObjectList_.push_back(body);
        startSpring();
    }
}

void AutomaticWheel::startSpring() {
    if (ejecting_) {
        return;
    }
    // With a frequency of 0 the next ticks get a delta of 0, so reachesAxis is false and no body
    // is queued twice.
    frequency_ = 0;
    ejecting_ = true;
    auto spring = context().art->clip("wheelEjectSpring", 30);
    spring->setLoop(false);
    std::weak_ptr<AObstacle> self = sharedObstacle();
    spring->setOnComplete([self] {
        if (auto wheel = std::static_pointer_cast<AutomaticWheel>(self.lock())) {
            wheel->onSpringComplete();
        }
    });
    setBaseClip(spring, false);
}

void AutomaticWheel::onSpringComplete() {
    ejecting_ = false;
    frequency_ = obstacleData_->getData().frequency;
    radius_ = fw::toInt32(obstacleData_->getData().radius);
    restoreBaseImage("wheelEject", false);
    // detach edits ejectedObjectList_, so the loop walks a separate list that a detach during a
    // throw cannot change.
    const auto waiting = std::move(ejectedObjectList_);
    ejectedObjectList_.clear();
    for (const auto& body : waiting) {
        if (hasStickedObject(body.get())) {
            AWheel::eject(body, false);
        }
    }
}

void AutomaticWheel::detach(const StickablePhysicObject* object) {
    // A body that leaves while the spring plays must lose its place in the queue too.
    std::erase_if(ejectedObjectList_, [object](const auto& body) { return body.get() == object; });
    AWheel::detach(object);
}

void AutomaticWheel::destroy() {
    if (arrowImage_) {
        arrowImage_->removeFromParent(true);
        arrowImage_.reset();
    }
    ejectedObjectList_.clear();
    AWheel::destroy();
}

}  // namespace zindo
