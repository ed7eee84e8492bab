/*
 * Measures the whole column in a first pass, because its vertical alignment needs the total
 * height, then places the items from top to bottom in a second.
 */
#include "platform/ui/VerticalLayout.h"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.h"

namespace fw {

Point VerticalLayout::layout(const std::vector<DisplayObject*>& items, double viewportWidth,
                             double viewportHeight) const {
    double column = 0.0;
    double widest = 0.0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Gaps count only between items: three items 20 high with a gap of 5 make 70.
        column += items[i]->height() + (i > 0 ? gap() : 0.0);
        widest = std::max(widest, items[i]->width());
    }
    double innerWidth = viewportWidth - paddingLeft() - paddingRight();
    double innerHeight = viewportHeight - paddingTop() - paddingBottom();
    double y = paddingTop() + alignOffset(innerHeight, column, verticalRatio());
    for (DisplayObject* item : items) {
        Rectangle b = item->getBounds(item->parent());
        double x = paddingLeft() + alignOffset(innerWidth, b.width, horizontalRatio());
        // Moves by the difference between wanted and actual bounds, so an item whose bounds do not
        // begin at its own x and y still lands correctly.
        item->setX(item->x() + (x - b.x));
        item->setY(item->y() + (y - b.y));
        y += b.height + gap();
    }
    double width = std::max(viewportWidth, paddingLeft() + widest + paddingRight());
    double height = paddingTop() + column + paddingBottom();
    return {width, height};
}

}  // namespace fw
