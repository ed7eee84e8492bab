/*
 * Turns touch events on a round list tile into a press look, a "triggered" event and a selection.
 * Two mechanisms run side by side on the same events: press_ handles the look and the trigger,
 * while touchPointID_ follows one finger and decides the selection. hitTest() limits touches to
 * the circle, and the end point is checked against that circle again. The scroll listener on the
 * owning list follows the owner, so it is moved in setOwner() and taken off in dispose() and the
 * destructor.
 */
#include "renderers/CircleItemRenderer.h"

#include "platform/core/Event.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchPhase.h"
#include "platform/ui/List.h"

namespace zindo::story {

CircleItemRenderer::CircleItemRenderer(double circleInset) : circleInset_(circleInset) {
    addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "circleTouch"),
                     [this](fw::Event& e) { onTouch(e); });
    addEventListener(TOUCH_CANCEL, fw::ListenerKey(this, "circleCancel"), [this](fw::Event&) {
        press_.cancel(*this);
        forgetTouch();
    });
    addEventListener(fw::Event::REMOVED_FROM_STAGE, fw::ListenerKey(this, "circleRemoved"),
                     [this](fw::Event&) {
                         press_.cancel(*this);
                         forgetTouch();
                     });
}

CircleItemRenderer::~CircleItemRenderer() {
    unlistenOwner();
}

bool CircleItemRenderer::insideCircle(const fw::Point& local) const {
    const double w = actualWidth();
    const double h = actualHeight();
    // A 78-wide tile with an inset of 8 has a radius of 39 - 8 = 31. An inset of half the width or
    // more leaves no circle, and the check below keeps a negative radius from being squared into a
    // positive one.
    const double r = w / 2 - circleInset_;
    if (r <= 0) {
        return false;
    }
    const double dx = local.x - w / 2;
    const double dy = local.y - h / 2;
    return dx * dx + dy * dy < r * r;
}

fw::DisplayObject* CircleItemRenderer::hitTest(const fw::Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) {
        return nullptr;
    }
    // The tile itself is the target, so its child pictures and texts do not receive the touch.
    return insideCircle(localPoint) ? this : nullptr;
}

void CircleItemRenderer::unlistenOwner() {
    // The list may be destroyed before the tile, hence the weak reference instead of owner().
    if (auto owner = listenedOwner_.lock()) {
        owner->removeEventListener(fw::List::SCROLL, fw::ListenerKey(this, "ownerScroll"));
    }
    listenedOwner_.reset();
}

void CircleItemRenderer::setOwner(fw::List* newOwner) {
    // owner() still gives the old list here, because the base setter runs last. Setting the same
    // list again adds no second listener.
    if (newOwner != owner()) {
        unlistenOwner();
        if (newOwner != nullptr) {
            newOwner->addEventListener(fw::List::SCROLL, fw::ListenerKey(this, "ownerScroll"),
                                       [this](fw::Event&) { forgetTouch(); });
            listenedOwner_ = newOwner->weak_from_this();
        }
    }
    AItemRenderer::setOwner(newOwner);
}

void CircleItemRenderer::forgetTouch() {
    touchPointID_ = -1;
}

void CircleItemRenderer::select() {
    if (isSelected()) {
        return;
    }
    setIsSelected(true);
    if (owner() != nullptr) {
        owner()->setSelectedIndex(index());
    }
}

void CircleItemRenderer::onTouch(fw::Event& event) {
    auto* te = fw::TouchEvent::from(event);
    if (te == nullptr || !touchable()) {
        return;
    }
    // 1. The press look, on the first touch on the tile.
    if (const fw::Touch* touch = te->getTouch(this)) {
        const fw::Point stagePoint(touch->globalX(), touch->globalY());
        switch (touch->phase()) {
            case fw::TouchPhase::Began:
                press_.begin(*this);
                break;
            case fw::TouchPhase::Moved:
                press_.move(*this, stagePoint);
                break;
            case fw::TouchPhase::Ended:
                if (press_.end(*this)) {
                    dispatchEventWith(fw::Event::TRIGGERED, true);
                }
                break;
            default:
                break;
        }
    }
    // 2. Tracking.
    if (touchPointID_ < 0) {
        if (const fw::Touch* began = te->getTouch(this, fw::TouchPhase::Began)) {
            touchPointID_ = began->id();
        }
        // The event that starts tracking ends here; moves and the end arrive in later events.
        return;
    }
    const fw::Touch* tracked = nullptr;
    for (const fw::Touch* t : te->getTouches(this)) {
        if (t->id() == touchPointID_) {
            tracked = t;
        }
    }
    if (tracked == nullptr) {
        return;
    }
    if (tracked->phase() == fw::TouchPhase::Moved) {
        // A tracked move of whatever length drops the press look but keeps the tracking, so a
        // finger that ends inside the circle still selects.
        press_.cancel(*this);
    } else if (tracked->phase() == fw::TouchPhase::Ended) {
        // The touch is forgotten before select() runs, so code reached from the selection finds
        // the tile ready for a new touch.
        forgetTouch();
        if (insideCircle(tracked->getLocation(this))) {
            select();
        }
    }
}

void CircleItemRenderer::dispose() {
    unlistenOwner();
    AItemRenderer::dispose();
}

}  // namespace zindo::story
