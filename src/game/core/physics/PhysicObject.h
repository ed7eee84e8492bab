#pragma once

#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

namespace zindo {

// A body of the physics: a point with a speed and a mass, drawn as a sprite (the hero draws his
// animations in it). Positions are level units, speeds units per second.
//
// getPosition and getSpeed give the body's own points: writing their components moves the body or changes
// its speed directly (the walls do so).
class PhysicObject : public fw::Sprite {
public:
    PhysicObject() = default;

    virtual void initObject(const fw::Point& position, const fw::Point& speed, double mass);
    // speed += accel * time on both axes.
    virtual void applyAccel(const fw::Point& accel, double time);
    void resetSpeed(const fw::Point& speed = {});
    virtual void destroy();
    // The previous position takes the current one, then the current one takes `position`.
    void setPosition(const fw::Point& position);
    using fw::Sprite::setPosition;

    fw::Point& getSpeed() { return _speed; }
    fw::Point& getPosition() { return _position; }
    const fw::Point& getSpeed() const { return _speed; }
    const fw::Point& getPosition() const { return _position; }
    const fw::Point& getPreviousPosition() const { return _previousPosition; }
    double getMass() const { return _mass; }

protected:
    fw::Point _position;
    fw::Point _previousPosition;
    fw::Point _speed;
    double _mass = 0.0;
};

}  // namespace zindo
