#pragma once

#include "platform/ui/ListLayout.h"

namespace fw {

// Items side by side from left to right, `gap` apart, within the padding. When the row is narrower
// than the viewport it is aligned by horizontalAlign; each item is aligned across the row (the viewport
// height less the vertical padding) by verticalAlign. The content is the row with its padding, and at
// least the viewport's height.
class HorizontalLayout : public ListLayout {
public:
    Point layout(const std::vector<DisplayObject*>& items, double viewportWidth,
                 double viewportHeight) const override;
};

}  // namespace fw
