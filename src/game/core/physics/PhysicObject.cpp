#include "game/core/physics/PhysicObject.h"

namespace zindo {

void PhysicObject::initObject(const fw::Point& position, const fw::Point& speed, double mass) {
    _position = position;
    _previousPosition = position;
    _speed = speed;
    _mass = mass;
}

void PhysicObject::applyAccel(const fw::Point& accel, double time) {
    _speed.x += accel.x * time;
    _speed.y += accel.y * time;
}

void PhysicObject::resetSpeed(const fw::Point& speed) {
    _speed = speed;
}

void PhysicObject::destroy() {
    removeChildren(0, -1, true);
}

void PhysicObject::setPosition(const fw::Point& position) {
    _previousPosition = _position;
    _position = position;
}

}  // namespace zindo
