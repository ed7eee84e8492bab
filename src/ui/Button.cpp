/*
 * Replaces the inherited touch handling with one that follows a single finger from Began to Ended
 * and hands its phases to press_. touchId_ holds that finger's id, or -1 when none is followed.
 * The press ends in "triggered" only if press_ still counts it at the end; leaving the stage or a
 * TOUCH_CANCEL drops both the press and the id.
 */
#include "ui/Button.h"

#include "platform/core/Event.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchPhase.h"

namespace zindo::story {

Button::Button(std::shared_ptr<fw::Texture> upTexture, std::string label)
    : fw::Button(std::move(upTexture), std::move(label)) {
    // This button's own press replaces the component set's.
    removeEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(static_cast<fw::Button*>(this), "touch"));
    addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "storyTouch"),
                     [this](fw::Event& e) { onTouch(e); });
    // Off the stage the button can't count on seeing the finger's end, so the id is cleared here;
    // otherwise the next finger would be ignored as a stranger.
    addEventListener(fw::Event::REMOVED_FROM_STAGE, fw::ListenerKey(this, "storyCancel"), [this](fw::Event&) {
        press_.cancel(*this);
        touchId_ = -1;
    });
    // A list that takes the touch over (it starts scrolling) ends the press without effect.
    addEventListener(TOUCH_CANCEL, fw::ListenerKey(this, "storyCancel"), [this](fw::Event&) {
        press_.cancel(*this);
        touchId_ = -1;
    });
}

Button::~Button() = default;

void Button::onTouch(fw::Event& event) {
    auto* te = fw::TouchEvent::from(event);
    if (te == nullptr || !isEnabled()) {
        return;
    }
    // With no finger followed, a touch on the button is taken as it comes; otherwise only the
    // followed id counts. If finger 3 began the press, an event carrying just finger 5 leaves
    // `touch` null and is dropped.
    const fw::Touch* touch = touchId_ >= 0 ? nullptr : te->getTouch(this);
    if (touchId_ >= 0) {
        for (const fw::Touch* t : te->getTouches(this)) {
            if (t->id() == touchId_) {
                touch = t;
            }
        }
    }
    if (touch == nullptr) {
        return;
    }
    switch (touch->phase()) {
        case fw::TouchPhase::Began:
            touchId_ = touch->id();
            press_.begin(*this);
            break;
        case fw::TouchPhase::Moved:
            // Global coordinates are passed, not ones local to the button, whose own scale changes
            // while it is pressed.
            press_.move(*this, fw::Point(touch->globalX(), touch->globalY()));
            break;
        case fw::TouchPhase::Ended:
            // Cleared before the dispatch, so a listener that runs from "triggered" finds the
            // button ready for a new press.
            touchId_ = -1;
            if (press_.end(*this)) {
                dispatchEventWith(fw::Event::TRIGGERED, true);
            }
            break;
        default:
            break;
    }
}

}  // namespace zindo::story
