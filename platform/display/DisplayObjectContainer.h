#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace fw {

// A display object with children, drawn in order (the last child on top).
// Children are held by shared_ptr. Adding a child that has another parent moves it. Changing the
// children while a frame or touch event is being dispatched is safe (dispatch works on a snapshot).
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    template <typename T>
    const std::shared_ptr<T>& addChild(const std::shared_ptr<T>& child) {
        addChildAt(child, numChildren());
        return child;
    }
    // Throws std::invalid_argument for a null child, an index out of [0, numChildren] or a child that
    // is this container or one of its ancestors.
    void addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Returns the removed child (nullptr when it was not a child).
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    // Removes the children in [begin, end] (end -1: up to the last one).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    // A negative index counts from the end (-1 is the top child). Throws std::out_of_range.
    DisplayObject* getChildAt(int index) const;
    std::shared_ptr<DisplayObject> childAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // True for this container itself and for every descendant.
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint, bool forTouch = false) override;
    void render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const override;
    void dispose() override;

    // Dispatches a copy of the event type to this object and every descendant (a snapshot taken
    // before the first listener runs).
    void broadcastEventWith(const std::string& type, std::any data = {});
    // Appends this object and all its descendants, depth first.
    void collectTree(std::vector<std::shared_ptr<DisplayObject>>& out);
    // Appends the descendants that listen to `type`, depth first.
    void collectListeners(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out);

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace fw
