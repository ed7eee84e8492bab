/*
 * Stores padding and does the alignment arithmetic for concrete layouts: a ratio is the share of
 * the free space that goes before the content.
 */
#include "platform/ui/ListLayout.h"

#include <algorithm>

namespace fw {

ListLayout::~ListLayout() = default;

void ListLayout::setPadding(double top, double right, double bottom, double left) {
    paddingTop_ = top;
    paddingRight_ = right;
    paddingBottom_ = bottom;
    paddingLeft_ = left;
}

double ListLayout::alignOffset(double available, double size, double ratio) {
    // With 100 available, a size of 40 at ratio 0.5 gives 30; a size of 140 would give -20 and is
    // held at 0.
    return std::max(0.0, (available - size) * ratio);
}

double ListLayout::horizontalRatio() const {
    switch (horizontalAlign_) {
        case HorizontalAlign::Center:
            return 0.5;
        case HorizontalAlign::Right:
            return 1.0;
        case HorizontalAlign::Left:
            break;
    }
    return 0.0;
}

double ListLayout::verticalRatio() const {
    switch (verticalAlign_) {
        case VerticalAlign::Middle:
            return 0.5;
        case VerticalAlign::Bottom:
            return 1.0;
        case VerticalAlign::Top:
            break;
    }
    return 0.0;
}

}  // namespace fw
