#pragma once

#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/display/Touch.h"

namespace fw {

class DisplayObject;

// The event of type "touch": dispatched (bubbling) to the object a touch belongs to.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches);

    const std::vector<Touch>& touches() const { return touches_; }
    // The first touch on `target` (or a descendant) in `phase` (any phase when none is given).
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    // The touch of that id on `target` (or a descendant), in any phase; nullptr when it is not there.
    const Touch* getTouchById(const DisplayObject* target, int id) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

    // The event as a TouchEvent, or nullptr for other events.
    static TouchEvent* from(Event& event) { return dynamic_cast<TouchEvent*>(&event); }

private:
    std::vector<Touch> touches_;
};

}  // namespace fw
