#pragma once

#include <memory>

#include "platform/display/Point.h"
#include "platform/display/TouchPhase.h"

namespace fw {

class DisplayObject;

// One finger (or the mouse) at one moment: id, phase, position on the stage and the object it
// belongs to (the one it began on, or the one under a hovering pointer).
class Touch {
public:
    Touch(int id, TouchPhase phase, double globalX, double globalY, double timestamp);

    int id() const { return id_; }
    TouchPhase phase() const { return phase_; }
    double globalX() const { return globalX_; }
    double globalY() const { return globalY_; }
    double previousGlobalX() const { return previousX_; }
    double previousGlobalY() const { return previousY_; }
    double timestamp() const { return timestamp_; }
    // The object the touch belongs to; nullptr when it is gone.
    DisplayObject* target() const { return target_.lock().get(); }
    std::shared_ptr<DisplayObject> targetShared() const { return target_.lock(); }

    // The position in the space of `space` (nullptr: stage coordinates).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // The movement since the previous event, in the space of `space`.
    Point getMovement(const DisplayObject* space) const;
    // True when the target is `object` or one of its descendants.
    bool isTouching(const DisplayObject* object) const;

    void setPhase(TouchPhase phase) { phase_ = phase; }
    void setPosition(double x, double y);
    void setTimestamp(double t) { timestamp_ = t; }
    void setTarget(const std::shared_ptr<DisplayObject>& target) { target_ = target; }

private:
    int id_;
    TouchPhase phase_;
    double globalX_;
    double globalY_;
    double previousX_;
    double previousY_;
    double timestamp_;
    std::weak_ptr<DisplayObject> target_;
};

}  // namespace fw
