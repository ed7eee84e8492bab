/*
 * Runs one press at a time: begin saves the object's position and applies the look, while move and
 * end both undo it through cancel, which clears pressed_. After move has cancelled a press, end
 * returns false, which tells an abandoned press from a completed one. The object itself is not
 * kept, so the same one has to be passed until the press is over.
 */
#include "ui/PressLook.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

namespace zindo::story {

double PressLook::distanceOutside(double left, double top, double right, double bottom, const fw::Point& p) {
    // Each axis counts separately and the larger gap wins, not the diagonal: a point 30 right of
    // and 40 below the rectangle is 40 away, not 50.
    const double dx = std::max({left - p.x, p.x - right, 0.0});
    const double dy = std::max({top - p.y, p.y - bottom, 0.0});
    return std::max(dx, dy);
}

void PressLook::begin(fw::DisplayObject& object) {
    if (pressed_) {
        return;
    }
    before_ = fw::Point(object.x(), object.y());
    // Dividing by the current scale gives the unscaled size; the 1e-9 floor avoids a division by
    // zero.
    const double w = object.width() / std::max(object.scaleX(), 1e-9);
    const double h = object.height() / std::max(object.scaleY(), 1e-9);
    object.setScaleX(scaleWhenDown_);
    object.setScaleY(scaleWhenDown_);
    const double shift = (1.0 - scaleWhenDown_) / 2.0;
    // At scale 0.9 an object 100 wide moves by 0.05 * 100 * 0.9 = 4.5.
    object.setX(before_.x + shift * w * scaleWhenDown_);
    object.setY(before_.y + shift * h * scaleWhenDown_);
    pressed_ = true;
}

void PressLook::move(fw::DisplayObject& object, const fw::Point& stagePoint) {
    if (!pressed_) {
        return;
    }
    const auto bounds = object.getBounds(object.stage());
    if (distanceOutside(bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height, stagePoint) >
        MAX_DRAG_DIST) {
        cancel(object);
    }
}

bool PressLook::end(fw::DisplayObject& object) {
    if (!pressed_) {
        return false;
    }
    cancel(object);
    return true;
}

void PressLook::cancel(fw::DisplayObject& object) {
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    object.setScaleX(1.0);
    object.setScaleY(1.0);
    object.setX(before_.x);
    object.setY(before_.y);
}

}  // namespace zindo::story
