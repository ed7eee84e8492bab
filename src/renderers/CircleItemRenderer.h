#pragma once

#include <memory>

#include "ui/AItemRenderer.h"
#include "ui/PressLook.h"

namespace fw {
class Event;
}

namespace zindo::story {

// The touch handling the story mode's list tiles share (world cards, level tiles). On a tile that takes
// touches, for each touch event:
//  1. the press look (PressLook): a touch beginning shrinks the tile, a move more than MAX_DRAG_DIST
//     points outside its stage bounds restores it, an end while pressed restores it and dispatches
//     "triggered" (bubbling);
//  2. tracking: the first touch that begins is tracked and others are ignored; a move of it restores the
//     tile at once; its end forgets it and, when the end point lies inside the tile's circle, selects
//     the tile (the owning list takes it as its selection);
//  3. the circle: centred on the tile, radius half its width less circleInset(); only the circle takes
//     touches, and an invisible or untouchable tile none;
//  4. a scroll of the owning list, a list taking the touch over and the tile's removal from the stage
//     forget the tracked touch, so a drag that scrolls selects nothing.
class CircleItemRenderer : public AItemRenderer {
public:
    static constexpr double MAX_DRAG_DIST = PressLook::MAX_DRAG_DIST;

    explicit CircleItemRenderer(double circleInset);
    ~CircleItemRenderer() override;

    double scaleWhenDown() const { return press_.scaleWhenDown(); }
    void setScaleWhenDown(double scale) { press_.setScaleWhenDown(scale); }
    bool isPressed() const { return press_.isPressed(); }
    int touchPointID() const { return touchPointID_; }
    double circleInset() const { return circleInset_; }
    // Whether a point of the tile's own space lies inside its circle (a point on the rim does not).
    bool insideCircle(const fw::Point& local) const;

    void setOwner(fw::List* owner) override;
    fw::DisplayObject* hitTest(const fw::Point& localPoint, bool forTouch = false) override;
    void dispose() override;

protected:
    // The tile's selection on a completed tracked touch; the base selects it and hands the selection to
    // the owning list.
    virtual void select();
    void forgetTouch();

private:
    void onTouch(fw::Event& event);
    void unlistenOwner();

    double circleInset_;
    PressLook press_;
    int touchPointID_ = -1;
    std::weak_ptr<fw::DisplayObject> listenedOwner_;
};

}  // namespace zindo::story
