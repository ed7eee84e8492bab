#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/EventDispatcher.h"
#include "platform/core/ITweenable.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

namespace fw {

class DisplayObjectContainer;
class Stage;
class RenderBatcher;

// The base of everything on the display list.
//
// Lifetimes: objects are owned by std::shared_ptr (create them with std::make_shared); a container
// holds its children, a child knows its parent by a plain pointer that removal clears.
// Transform order: scale, skew, rotation about the pivot, then translation to (x, y).
class DisplayObject : public EventDispatcher,
                      public ITweenable,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    double x() const { return x_; }
    double y() const { return y_; }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double skewX() const { return skewX_; }
    double skewY() const { return skewY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool touchable() const { return touchable_; }
    BlendMode blendMode() const { return blendMode_; }
    const std::string& name() const { return name_; }

    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setPosition(double px, double py) {
        x_ = px;
        y_ = py;
    }
    void setPivotX(double v) { pivotX_ = v; }
    void setPivotY(double v) { pivotY_ = v; }
    void setPivot(double px, double py) {
        pivotX_ = px;
        pivotY_ = py;
    }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    void setScale(double v) {
        scaleX_ = v;
        scaleY_ = v;
    }
    void setSkewX(double v) { skewX_ = v; }
    void setSkewY(double v) { skewY_ = v; }
    // Kept in [-pi, pi].
    void setRotation(double radians);
    // Clamped to [0, 1].
    void setAlpha(double v);
    void setVisible(bool v) { visible_ = v; }
    void setTouchable(bool v) { touchable_ = v; }
    void setBlendMode(BlendMode m) { blendMode_ = m; }
    void setName(std::string n) { name_ = std::move(n); }

    // Size of the bounds in the parent's space; setting it changes the scale.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    DisplayObjectContainer* parent() const { return parent_; }
    // The topmost ancestor (this object when it has no parent).
    DisplayObject* root();
    const DisplayObject* root() const;
    // The stage this object is on, or nullptr.
    Stage* stage() const;
    bool isOnStage() const { return stage() != nullptr; }

    // The transform from this object's space into the parent's.
    Matrix transformationMatrix() const;
    // The transform from this object's space into `targetSpace`. nullptr is global space: the transforms
    // of every ancestor including the root's (the stage's, which is identity). Throws
    // std::invalid_argument when the two are not on one display tree.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Bounds of this object in `targetSpace` (nullptr: global space).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // The object under `localPoint` (this object, a descendant, or nullptr). When testing for a touch
    // (`forTouch`), invisible or untouchable objects are never hit; otherwise only the shape counts.
    // Classes override this for their own hit areas.
    virtual DisplayObject* hitTest(const Point& localPoint, bool forTouch = false);

    // Takes the object off its parent (and disposes it when asked).
    void removeFromParent(bool dispose = false);
    // Releases what the object holds: its animations on every juggler and its listeners. Containers
    // dispose their children too. The object stays usable as a plain value afterwards.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Draws the object through the batcher; `matrix` maps its space to the stage, `alpha` includes the
    // parents' alpha. Leaves add their geometry; containers draw their children.
    virtual void render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const;

    // A short text describing the object's content for test lookups (a text field's text); empty by default.
    virtual std::string describe() const { return {}; }

    std::shared_ptr<DisplayObject> sharedFromThis() { return shared_from_this(); }

    bool getTweenProperty(std::string_view name, double& value) const override;
    bool setTweenProperty(std::string_view name, double value) override;

protected:
    EventDispatcher* bubbleParent() const override;
    std::shared_ptr<void> keepAlive() override;

    // Bounds in `targetSpace` of a rectangle given in this object's space.
    Rectangle transformBounds(const Rectangle& local, const DisplayObject* targetSpace) const;

    // Called by containers only.
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* parent) { parent_ = parent; }

private:
    double x_ = 0.0;
    double y_ = 0.0;
    double pivotX_ = 0.0;
    double pivotY_ = 0.0;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double skewX_ = 0.0;
    double skewY_ = 0.0;
    double rotation_ = 0.0;
    double alpha_ = 1.0;
    bool visible_ = true;
    bool touchable_ = true;
    bool disposed_ = false;
    BlendMode blendMode_ = BlendMode::Auto;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
};

}  // namespace fw
