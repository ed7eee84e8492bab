/*
 * Stores a body's motion and shifts the current position into the previous one on every
 * setPosition, so collision tests can see the path of the last move.
 */
#include "game/core/physics/PhysicObject.h"

namespace zindo {

void PhysicObject::initObject(const fw::Point& position, const fw::Point& speed, double mass) {
    position_ = position;
    // Both points start equal, so no path leads in from an older place.
    previousPosition_ = position;
    speed_ = speed;
    mass_ = mass;
}

void PhysicObject::applyAccel(const fw::Point& accel, double time) {
    speed_.x += accel.x * time;
    speed_.y += accel.y * time;
}

void PhysicObject::resetSpeed(const fw::Point& speed) {
    speed_ = speed;
}

void PhysicObject::destroy() {
    removeChildren(0, -1, true);
}

void PhysicObject::setPosition(const fw::Point& position) {
    previousPosition_ = position_;
    position_ = position;
}

}  // namespace zindo
