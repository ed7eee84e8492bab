/*
 * Holds one pointer's current and previous stage positions, converts them into an object's local
 * space on request, and tests whether its target lies under a given object.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace fw {

// Previous starts equal to current, so movement is zero until the first setPosition.
Touch::Touch(int id, TouchPhase phase, double globalX, double globalY, double timestamp)
    : id_(id),
      phase_(phase),
      globalX_(globalX),
      globalY_(globalY),
      previousX_(globalX),
      previousY_(globalY),
      timestamp_(timestamp) {}

void Touch::setPosition(double x, double y) {
    previousX_ = globalX_;
    previousY_ = globalY_;
    globalX_ = x;
    globalY_ = y;
}

Point Touch::getLocation(const DisplayObject* space) const {
    Point p(globalX_, globalY_);
    return space ? space->globalToLocal(p) : p;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    Point p(previousX_, previousY_);
    return space ? space->globalToLocal(p) : p;
}

// Both ends are converted before subtracting, so the result is in the units of `space`.
Point Touch::getMovement(const DisplayObject* space) const {
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const {
    // The lock keeps the target alive while its parent chain is walked.
    auto t = target_.lock();
    if (!t || object == nullptr) {
        return false;
    }
    for (const DisplayObject* o = t.get(); o != nullptr; o = o->parent()) {
        if (o == object) {
            return true;
        }
    }
    return false;
}

}  // namespace fw
