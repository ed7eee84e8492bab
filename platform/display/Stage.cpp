/*
 * Implements the root of the display tree: it converts pixels to stage units, drives the frame
 * event and routes touches. Each frame adds to elapsedTime_, which also stamps the touches. A
 * touch is bound to the object hit when it began and stays in touches_ under its id until it ends
 * or is cancelled.
 */
#include "platform/display/Stage.h"

#include <stdexcept>
#include <vector>

#include "platform/core/UncaughtErrors.h"
#include "platform/display/TouchEvent.h"

namespace fw {

namespace {

constexpr double kOffStage = 1.0e6;

}  // namespace

Stage::Stage(double width, double height, std::uint32_t color)
    : stageWidth_(width),
      stageHeight_(height),
      viewPort_(0.0, 0.0, width, height),
      color_(color & 0xFFFFFFu) {
    // Negated comparisons also reject NaN, which would pass a test for zero or less.
    if (!(width > 0.0) || !(height > 0.0)) {
        throw std::invalid_argument("Stage size must be positive");
    }
}

Stage::~Stage() = default;

void Stage::setStageSize(double width, double height) {
    if (!(width > 0.0) || !(height > 0.0)) {
        throw std::invalid_argument("Stage size must be positive");
    }
    stageWidth_ = width;
    stageHeight_ = height;
}

void Stage::setViewPort(const Rectangle& pixels) {
    viewPort_ = pixels;
}

// Removes the viewport offset, then scales. With a stage 320 wide and a viewport at x 100, 640
// wide, pixel 420 maps to 160. A viewport without size uses scale 1 instead of dividing by zero.
Point Stage::pixelsToStage(double px, double py) const {
    double sx = viewPort_.width > 0.0 ? stageWidth_ / viewPort_.width : 1.0;
    double sy = viewPort_.height > 0.0 ? stageHeight_ / viewPort_.height : 1.0;
    return {(px - viewPort_.x) * sx, (py - viewPort_.y) * sy};
}

void Stage::advanceTime(double passedSeconds) {
    elapsedTime_ += passedSeconds;
    // Listeners may change the tree while the event is running, so the targets are gathered
    // beforehand and held by shared pointers.
    std::vector<std::shared_ptr<DisplayObject>> all;
    collectListeners(Event::ENTER_FRAME, all);
    Event event(Event::ENTER_FRAME, false, passedSeconds);
    UncaughtErrors::guard("frame", [&] { dispatchEvent(event); });
    for (auto& o : all) {
        // An earlier listener may have removed this object from the stage or dropped its listener,
        // so both are checked again just before dispatch.
        if (!o->hasEventListener(Event::ENTER_FRAME) || o->stage() != this) {
            continue;
        }
        UncaughtErrors::guard("frame", [&] { o->dispatchEvent(event); });
    }
}

DisplayObject* Stage::hitTest(const Point& p, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) {
        return nullptr;
    }
    if (p.x < 0.0 || p.y < 0.0 || p.x > stageWidth_ || p.y > stageHeight_) {
        return nullptr;
    }
    DisplayObject* hit = DisplayObjectContainer::hitTest(p, forTouch);
    // Inside the stage area a miss on the children falls back to the stage itself, so empty space
    // can still receive touches.
    return hit ? hit : this;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return transformBounds(Rectangle(0.0, 0.0, stageWidth_, stageHeight_), targetSpace);
}

void Stage::dispatchTouch(const Touch& touch) {
    std::shared_ptr<DisplayObject> target = touch.targetShared();
    if (!target) {
        return;
    }
    TouchEvent event({touch});
    UncaughtErrors::guard("touch", [&] { target->dispatchEvent(event); });
}

// Takes stage units, as hitTest does. Hover is dispatched without being stored, Began looks up and
// stores a target, and other phases reuse that target even if the finger has left it.
void Stage::processTouch(int id, TouchPhase phase, double x, double y) {
    auto findTarget = [this, x, y]() -> std::shared_ptr<DisplayObject> {
        DisplayObject* hit = hitTest(Point(x, y), true);
        if (hit == nullptr) {
            return nullptr;
        }
        if (hit == this) {
            auto self = weak_from_this().lock();
            return self;  // null when the stage is not owned by a shared_ptr
        }
        return hit->sharedFromThis();
    };
    if (phase == TouchPhase::Hover) {
        Touch t(id, TouchPhase::Hover, x, y, elapsedTime_);
        auto target = findTarget();
        if (!target) {
            return;
        }
        t.setTarget(target);
        dispatchTouch(t);
        return;
    }
    auto it = touches_.find(id);
    if (phase == TouchPhase::Began) {
        if (it != touches_.end()) {
            touches_.erase(it);  // a lost end: start over
        }
        Touch t(id, TouchPhase::Began, x, y, elapsedTime_);
        auto target = findTarget();
        if (!target) {
            return;
        }
        t.setTarget(target);
        touches_.insert_or_assign(id, t);
        dispatchTouch(t);
        return;
    }
    if (it == touches_.end()) {
        return;  // moved or ended without a beginning
    }
    // Works on a copy and updates the map before dispatching, because a listener that calls back
    // into the stage may change touches_ and invalidate the iterator.
    Touch t = it->second;
    t.setPhase(phase);
    t.setPosition(x, y);
    t.setTimestamp(elapsedTime_);
    if (phase == TouchPhase::Ended) {
        touches_.erase(it);
    } else {
        it->second = t;
    }
    dispatchTouch(t);
}

void Stage::cancelTouches() {
    // Iterates over a copy with the map already empty, so listeners can begin or cancel touches
    // without disturbing the loop.
    auto active = touches_;
    touches_.clear();
    for (auto& [id, t] : active) {
        // The finger is taken off the stage first, so a cancelled touch ends outside every object and
        // triggers nothing (a button must not fire because the window lost focus).
        Touch ended = t;
        ended.setPosition(-kOffStage, -kOffStage);
        ended.setPhase(TouchPhase::Ended);
        ended.setTimestamp(elapsedTime_);
        dispatchTouch(ended);
    }
}

}  // namespace fw
