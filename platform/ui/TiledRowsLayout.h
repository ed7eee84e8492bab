#pragma once

#include "platform/ui/ListLayout.h"

namespace fw {

// Items as tiles in rows, filling pages laid side by side (paged horizontally): each page is one
// viewport wide and holds as many columns and rows as fit inside the padding, every tile as large as
// the largest item, `horizontalGap` and `verticalGap` apart. The tile grid is aligned in its page by
// horizontalAlign and verticalAlign; the content is as many viewport widths as there are pages.
class TiledRowsLayout : public ListLayout {
public:
    Point layout(const std::vector<DisplayObject*>& items, double viewportWidth,
                 double viewportHeight) const override;

    double horizontalGap() const { return horizontalGap_; }
    double verticalGap() const { return verticalGap_; }
    void setHorizontalGap(double gap) { horizontalGap_ = gap; }
    void setVerticalGap(double gap) { verticalGap_ = gap; }

    // Columns and rows of one page for these tile and viewport sizes (at least 1 each).
    int columnsPerPage(double tileWidth, double viewportWidth) const;
    int rowsPerPage(double tileHeight, double viewportHeight) const;

private:
    double horizontalGap_ = 0.0;
    double verticalGap_ = 0.0;
};

}  // namespace fw
