/*
 * Measures the row in a first pass, then moves each item to its place in a second, because the
 * alignment offset needs the full row width before the first item can be placed. The returned
 * content width may exceed the viewport's.
 */
#include "platform/ui/HorizontalLayout.h"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.h"

namespace fw {

Point HorizontalLayout::layout(const std::vector<DisplayObject*>& items, double viewportWidth,
                               double viewportHeight) const {
    double row = 0.0;
    double tallest = 0.0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Gaps fall only between items: widths 50, 30 and 20 with a gap of 10 make a row of 120.
        row += items[i]->width() + (i > 0 ? gap() : 0.0);
        tallest = std::max(tallest, items[i]->height());
    }
    double innerWidth = viewportWidth - paddingLeft() - paddingRight();
    double innerHeight = viewportHeight - paddingTop() - paddingBottom();
    double x = paddingLeft() + alignOffset(innerWidth, row, horizontalRatio());
    for (DisplayObject* item : items) {
        // Place the item's bounds (not its origin), so pivots and scales are taken into account.
        Rectangle b = item->getBounds(item->parent());
        double y = paddingTop() + alignOffset(innerHeight, b.height, verticalRatio());
        // Shifts by the distance between wanted and present edge: bounds starting at 25 that
        // belong at 100 move x from 40 to 115.
        item->setX(item->x() + (x - b.x));
        item->setY(item->y() + (y - b.y));
        x += b.width + gap();
    }
    double width = paddingLeft() + row + paddingRight();
    double height = std::max(viewportHeight, paddingTop() + tallest + paddingBottom());
    return {width, height};
}

}  // namespace fw
