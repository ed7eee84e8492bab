/*
 * Carries a set of touches and picks them out by target, phase or id. The pointers handed out
 * point into the event's own vector, so they must not outlive the event.
 */
#include "platform/display/TouchEvent.h"

namespace fw {

TouchEvent::TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), touches_(std::move(touches)) {}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (const auto& t : touches_) {
        if ((!phase || t.phase() == *phase) && t.isTouching(target)) {
            return &t;
        }
    }
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target,
                                                 std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (const auto& t : touches_) {
        if ((!phase || t.phase() == *phase) && t.isTouching(target)) {
            out.push_back(&t);
        }
    }
    return out;
}

// Scans to the end, so the last touch with that id wins, whereas getTouch stops at its first
// match.
const Touch* TouchEvent::getTouchById(const DisplayObject* target, int id) const {
    const Touch* found = nullptr;
    for (const Touch* t : getTouches(target)) {
        if (t->id() == id) {
            found = t;
        }
    }
    return found;
}

}  // namespace fw
