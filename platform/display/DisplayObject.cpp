/*
 * Builds an object's matrix from position, pivot, scale, skew and rotation, and chains such
 * matrices along the parent pointers to carry points and bounds between objects of one tree. Width
 * and height are not stored: reading them measures getBounds() in the parent's space, and setting
 * them solves for a scale. No matrix is cached, so a changed property or parent counts in the next
 * query. The tween functions reach the same state by property name.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/core/Juggler.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace fw {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(double radians) {
    // remainder() maps into [-pi, pi] without looping, whatever the magnitude.
    if (radians < -std::numbers::pi || radians > std::numbers::pi) {
        // For example 4.71 (three quarters of a turn) becomes about -1.57. Both ends of the range
        // are left as given, so pi and -pi can each be stored.
        radians = std::remainder(radians, 2.0 * std::numbers::pi);
    }
    rotation_ = radians;
}

void DisplayObject::setAlpha(double v) {
    alpha_ = std::clamp(v, 0.0, 1.0);
}

double DisplayObject::width() const {
    // Without a parent this passes nullptr, which means global space. That still includes the
    // object's own transform, so its scale counts either way.
    return getBounds(parent_).width;
}

double DisplayObject::height() const {
    return getBounds(parent_).height;
}

void DisplayObject::setWidth(double w) {
    // Measured at scale 1 so that rotation and skew count, then scaled to fit.
    double previous = scaleX_;
    scaleX_ = 1.0;
    double actual = getBounds(parent_).width;
    // An object 50 wide at scale 1 that is asked for 200 gets scale 4. With no width to measure,
    // no factor can be found and the old scale comes back.
    scaleX_ = actual != 0.0 ? w / actual : previous;
}

void DisplayObject::setHeight(double h) {
    double previous = scaleY_;
    // Must precede the measurement, because getBounds() reads the current scale: left at 2, an
    // object 50 high would measure 100 and a request for 200 would give 2 instead of 4.
    scaleY_ = 1.0;
    double actual = getBounds(parent_).height;
    scaleY_ = actual != 0.0 ? h / actual : previous;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return o;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return o;
}

// An object is on stage when its topmost ancestor is a Stage, so a detached tree gives nullptr at
// every depth.
Stage* DisplayObject::stage() const {
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root()));
}

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    // Without skew the entries are written out directly. The translation subtracts the transformed
    // pivot so that the pivot lands on (x, y): with pivotX 10, scaleX 2 and x 100, tx is 80 and
    // local 10 maps to 100.
    if (skewX_ == 0.0 && skewY_ == 0.0) {
        if (rotation_ == 0.0) {
            m = Matrix(scaleX_, 0.0, 0.0, scaleY_, x_ - pivotX_ * scaleX_, y_ - pivotY_ * scaleY_);
        } else {
            double cs = std::cos(rotation_);
            double sn = std::sin(rotation_);
            double a = scaleX_ * cs;
            double b = scaleX_ * sn;
            double c = scaleY_ * -sn;
            double d = scaleY_ * cs;
            m = Matrix(a, b, c, d, x_ - pivotX_ * a - pivotY_ * c, y_ - pivotX_ * b - pivotY_ * d);
        }
        return m;
    }
    // Scale, then skew (x axis turned by skewY, y axis by skewX), then rotate.
    m = Matrix(scaleX_, 0.0, 0.0, scaleY_, 0.0, 0.0);
    double sx = std::sin(skewX_);
    double cx = std::cos(skewX_);
    double sy = std::sin(skewY_);
    double cy = std::cos(skewY_);
    // b and c are still 0 here, so this gives a = scaleX * cy, b = scaleX * sy, c = -scaleY * sx
    // and d = scaleY * cx.
    m = Matrix(m.a * cy - m.b * sx, m.a * sy + m.b * cx, m.c * cy - m.d * sx, m.c * sy + m.d * cx, 0.0, 0.0);
    if (rotation_ != 0.0) {
        m.rotate(rotation_);
    }
    // Comes last because it needs the final a to d: the pivot has to pass through skew and
    // rotation before it is subtracted.
    m.tx = x_ - m.a * pivotX_ - m.c * pivotY_;
    m.ty = y_ - m.b * pivotX_ - m.d * pivotY_;
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) {
        return {};
    }
    if (targetSpace == parent_ && parent_ != nullptr) {
        return transformationMatrix();
    }
    if (targetSpace == nullptr) {
        // Global space: every transform up to and including the root's.
        Matrix m;
        for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
            m.concat(o->transformationMatrix());
        }
        return m;
    }
    // Through the nearest common ancestor, so only the target's side needs inverting.
    const DisplayObject* common = nullptr;
    // Walks up from this object, so the first match is the nearest one. The object itself counts:
    // for a target among its own descendants, common is this and the upward matrix stays identity.
    for (const DisplayObject* o = this; o != nullptr && common == nullptr; o = o->parent_) {
        for (const DisplayObject* t = targetSpace; t != nullptr; t = t->parent_) {
            if (t == o) {
                common = o;
                break;
            }
        }
    }
    if (common == nullptr) {
        throw std::invalid_argument("Display object is not connected to the target space");
    }
    Matrix up;
    for (const DisplayObject* o = this; o != common; o = o->parent_) {
        up.concat(o->transformationMatrix());
    }
    if (targetSpace == common) {
        return up;
    }
    Matrix targetUp;
    for (const DisplayObject* t = targetSpace; t != common; t = t->parent_) {
        targetUp.concat(t->transformationMatrix());
    }
    // Up to the common ancestor, then down into the target. For siblings at x 10 and x 30, local 0
    // is 10 in the parent and -20 in the target.
    return up.then(targetUp.inverted());
}

Rectangle DisplayObject::transformBounds(const Rectangle& local, const DisplayObject* targetSpace) const {
    Matrix m = getTransformationMatrix(targetSpace);
    // All four corners are needed, since after a rotation any of them can be the outermost. The
    // result is an upright box: a unit square turned by 45 degrees gives one about 1.41 wide.
    Point p[4] = {m.transformPoint(local.left(), local.top()), m.transformPoint(local.right(), local.top()),
                  m.transformPoint(local.left(), local.bottom()),
                  m.transformPoint(local.right(), local.bottom())};
    return Rectangle::boundsOf(p);
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    Matrix m = getTransformationMatrix(nullptr);
    // A scale of 0 flattens the object, and many global points would share one local point. There
    // is no inverse then, and the origin is returned.
    if (m.determinant() == 0.0) {
        return {};
    }
    return m.inverted().transformPoint(global);
}

DisplayObject* DisplayObject::hitTest(const Point& localPoint, bool forTouch) {
    // Looks at this object's own flags only; those of its ancestors are tested by the containers
    // on the way down.
    if (forTouch && (!visible_ || !touchable_)) {
        return nullptr;
    }
    return getBounds(this).contains(localPoint) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_ != nullptr) {
        // The returned shared_ptr is dropped at once. If the parent held the last reference, this
        // object is gone after the call, so no member may be used below it.
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    disposed_ = true;
    Juggler::removeFromAllJugglers(this);
    removeEventListeners();
}

void DisplayObject::render(RenderBatcher&, const Matrix&, double, BlendMode) const {}

EventDispatcher* DisplayObject::bubbleParent() const {
    return parent_;
}

std::shared_ptr<void> DisplayObject::keepAlive() {
    // Gives an empty pointer for an object not owned by a shared_ptr, where shared_from_this()
    // would throw.
    return weak_from_this().lock();
}

bool DisplayObject::getTweenProperty(std::string_view name, double& value) const {
    if (name == "x") {
        value = x_;
    } else if (name == "y") {
        value = y_;
    } else if (name == "alpha") {
        value = alpha_;
    } else if (name == "scaleX") {
        value = scaleX_;
    } else if (name == "scaleY") {
        value = scaleY_;
    } else if (name == "rotation") {
        value = rotation_;
    } else if (name == "pivotX") {
        value = pivotX_;
    } else if (name == "pivotY") {
        value = pivotY_;
    } else if (name == "skewX") {
        value = skewX_;
    } else if (name == "skewY") {
        value = skewY_;
    } else if (name == "width") {
        value = width();
    } else if (name == "height") {
        value = height();
    } else {
        return false;
    }
    return true;
}

// Alpha, rotation, width and height go through their setters, so the value read back can differ
// from the one written: rotation 3.5 is stored as about -2.78. An unknown name changes nothing and
// returns false.
bool DisplayObject::setTweenProperty(std::string_view name, double value) {
    if (name == "x") {
        x_ = value;
    } else if (name == "y") {
        y_ = value;
    } else if (name == "alpha") {
        setAlpha(value);
    } else if (name == "scaleX") {
        scaleX_ = value;
    } else if (name == "scaleY") {
        scaleY_ = value;
    } else if (name == "rotation") {
        setRotation(value);
    } else if (name == "pivotX") {
        pivotX_ = value;
    } else if (name == "pivotY") {
        pivotY_ = value;
    } else if (name == "skewX") {
        skewX_ = value;
    } else if (name == "skewY") {
        skewY_ = value;
    } else if (name == "width") {
        setWidth(value);
    } else if (name == "height") {
        setHeight(value);
    } else {
        return false;
    }
    return true;
}

}  // namespace fw
