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

    fw::Point& getSpeed() { return speed_; }
    fw::Point& getPosition() { return position_; }
    const fw::Point& getSpeed() const { return speed_; }
    const fw::Point& getPosition() const { return position_; }
    const fw::Point& getPreviousPosition() const { return previousPosition_; }
    double getMass() const { return mass_; }

protected:
    fw::Point position_;
    fw::Point previousPosition_;
    fw::Point speed_;
    double mass_ = 0.0;
};

}  // namespace zindo
