/*
 * Keeps a set of changed flags and turns them into draw() calls, at most one per validate().
 * Setters store a value and raise a flag; validate() moves the raised flags into a second set that
 * isInvalid() also reads, so draw() can ask what changed while new flags gather for later. The
 * size queries answer from the explicit size first and fall back to measuring, independently for
 * width and height.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/core/Event.h"

namespace fw {

Control::Control() {
    flags_.insert(INVALIDATION_ALL);
    addEventListener(Event::ADDED_TO_STAGE, ListenerKey(this, "validate"), [this](Event&) { validate(); });
    addEventListener(Event::ENTER_FRAME, ListenerKey(this, "validate"), [this](Event&) {
        if (!flags_.empty()) {
            validate();
        }
    });
}

Control::~Control() = default;

void Control::invalidate(const std::string& flag) {
    flags_.insert(flag);
}

bool Control::isInvalid(const std::string& flag) const {
    if (flag.empty()) {
        return !flags_.empty() || !drawing_.empty();
    }
    // ALL in a set answers yes for whatever name is asked, so a subclass can test a specific flag
    // in draw() without also testing ALL.
    auto has = [&](const std::set<std::string>& s) {
        return s.count(flag) > 0 || s.count(INVALIDATION_ALL) > 0;
    };
    return has(flags_) || has(drawing_);
}

void Control::validate() {
    // Guards against re-entry: a validate() reached from initialize() or draw() returns at once
    // instead of nesting.
    if (validating_ || isDisposed()) {
        return;
    }
    validating_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{validating_};
    if (!initialized_) {
        initialized_ = true;
        initialize();
        // Raised after initialize() so the first draw() treats everything as changed, whichever
        // flags were set before the children existed.
        flags_.insert(INVALIDATION_ALL);
    }
    if (flags_.empty()) {
        return;
    }
    // draw() sees this pass's flags; what it invalidates again waits for the next validation.
    drawing_.swap(flags_);
    // Clears the drawn flags even when draw() throws; otherwise the old set would be swapped back
    // into flags_ next time.
    struct Done {
        std::set<std::string>& flags;
        ~Done() { flags.clear(); }
    } done{drawing_};
    draw();
}

void Control::setIsEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    invalidate(INVALIDATION_STATE);
}

void Control::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

void Control::setWidth(double width) {
    if (explicitWidth_ == width) {
        return;
    }
    explicitWidth_ = width;
    invalidate(INVALIDATION_SIZE);
}

void Control::setHeight(double height) {
    if (explicitHeight_ == height) {
        return;
    }
    explicitHeight_ = height;
    invalidate(INVALIDATION_SIZE);
}

double Control::actualWidth() const {
    return explicitWidth_ ? *explicitWidth_ : measureWidth();
}

double Control::actualHeight() const {
    return explicitHeight_ ? *explicitHeight_ : measureHeight();
}

double Control::measureWidth() const {
    Rectangle r = DisplayObjectContainer::getBounds(this);
    // The right edge, not the bounds' width: children spanning 10 to 40 measure 40. Content lying
    // wholly left of the origin gives 0.
    return std::max(0.0, r.right());
}

double Control::measureHeight() const {
    Rectangle r = DisplayObjectContainer::getBounds(this);
    return std::max(0.0, r.bottom());
}

Rectangle Control::getBounds(const DisplayObject* targetSpace) const {
    // One explicit dimension is enough to switch to the rectangle; the other side is then
    // measured.
    if (!explicitWidth_ && !explicitHeight_) {
        return DisplayObjectContainer::getBounds(targetSpace);
    }
    return transformBounds(Rectangle(0.0, 0.0, actualWidth(), actualHeight()), targetSpace);
}

bool Control::getTweenProperty(std::string_view name, double& value) const {
    if (name == "width") {
        value = actualWidth();
        return true;
    }
    if (name == "height") {
        value = actualHeight();
        return true;
    }
    return Sprite::getTweenProperty(name, value);
}

bool Control::setTweenProperty(std::string_view name, double value) {
    if (name == "width") {
        setWidth(value);
        return true;
    }
    if (name == "height") {
        setHeight(value);
        return true;
    }
    return Sprite::setTweenProperty(name, value);
}

}  // namespace fw
