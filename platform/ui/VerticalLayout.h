#pragma once

#include "platform/ui/ListLayout.h"

namespace fw {

// Items one under the other from the top, `gap` apart, within the padding. When the column is shorter
// than the viewport it is aligned by verticalAlign; each item is aligned across the column by
// horizontalAlign. The content is the column with its padding, and at least the viewport's width.
class VerticalLayout : public ListLayout {
public:
    Point layout(const std::vector<DisplayObject*>& items, double viewportWidth,
                 double viewportHeight) const override;
};

}  // namespace fw
