/*
 * Recentres an object's pivot and shifts its position by the same change to compensate.
 */
#include "utils/GraphicsUtils.h"

namespace zindo {

void GraphicsUtils::centerObject(fw::DisplayObject& object) {
    const double halfWidth = object.width() / 2;
    const double halfHeight = object.height() / 2;
    // At scale 1, an object 40 wide at x 10 with pivot 0 ends at x 30 with pivot 20: its left edge
    // stays at 10. The position goes first because it needs the old pivot.
    object.setX(object.x() + halfWidth - object.pivotX());
    object.setY(object.y() + halfHeight - object.pivotY());
    object.setPivotX(halfWidth);
    object.setPivotY(halfHeight);
}

}  // namespace zindo
