/*
 * Narrows a button's hit area to a circle; a hit returns the button itself, a miss nullptr.
 */
#include "ui/RoundButton.h"

namespace zindo {

RoundButton::RoundButton(std::shared_ptr<fw::Texture> upState, std::string text,
                         std::shared_ptr<fw::Texture> downState)
    : fw::Button(std::move(upState), std::move(text), std::move(downState)) {}

fw::DisplayObject* RoundButton::hitTest(const fw::Point& localPoint, bool forTouch) {
    // Hidden or untouchable buttons are skipped for touches only; other hit tests still go on to
    // the circle.
    if (forTouch && (!visible() || !touchable())) {
        return nullptr;
    }
    const fw::Rectangle bounds = getBounds(parent());
    const double cx = bounds.width / 2;
    const double cy = bounds.height / 2;
    // A button 100 wide gets radius 42. Squared distances are compared, which saves a square root.
    const double r = bounds.width / 2 - 8;
    const double dx = localPoint.x - cx;
    const double dy = localPoint.y - cy;
    return dx * dx + dy * dy < r * r ? this : nullptr;
}

}  // namespace zindo
