/*
 * Arranges items in a grid of equal tiles, filling each page row by row and setting further pages
 * side by side to the right. The largest item sets the tile size, which with the viewport, padding
 * and gaps decides how many tiles a page holds. The result is the content size, a whole number of
 * viewport widths by one viewport height.
 */
#include "platform/ui/TiledRowsLayout.h"

#include <algorithm>

#include <cmath>
#include "platform/display/DisplayObjectContainer.h"

namespace fw {

// n tiles need n - 1 gaps, so one gap is added to the space before dividing: 320 points with tiles
// of 100 and gaps of 10 give 330 / 110 = 3. The result is at least 1, which keeps the page
// arithmetic in layout from dividing by zero.
int TiledRowsLayout::columnsPerPage(double tileWidth, double viewportWidth) const {
    double inner = viewportWidth - paddingLeft() - paddingRight();
    if (tileWidth + horizontalGap_ <= 0.0) {
        return 1;
    }
    // A small tolerance so that a page sized exactly for n tiles holds n.
    return std::max(
        1, static_cast<int>(std::floor((inner + horizontalGap_) / (tileWidth + horizontalGap_) + 1e-9)));
}

int TiledRowsLayout::rowsPerPage(double tileHeight, double viewportHeight) const {
    double inner = viewportHeight - paddingTop() - paddingBottom();
    if (tileHeight + verticalGap_ <= 0.0) {
        return 1;
    }
    return std::max(
        1, static_cast<int>(std::floor((inner + verticalGap_) / (tileHeight + verticalGap_) + 1e-9)));
}

Point TiledRowsLayout::layout(const std::vector<DisplayObject*>& items, double viewportWidth,
                              double viewportHeight) const {
    double tileW = 0.0;
    double tileH = 0.0;
    for (DisplayObject* item : items) {
        tileW = std::max(tileW, item->width());
        tileH = std::max(tileH, item->height());
    }
    int cols = columnsPerPage(tileW, viewportWidth);
    int rows = rowsPerPage(tileH, viewportHeight);
    int perPage = cols * rows;
    // Measures a full page, so a partly filled last page starts at the same corner as the others.
    double gridW = cols * tileW + (cols - 1) * horizontalGap_;
    double gridH = rows * tileH + (rows - 1) * verticalGap_;
    double innerW = viewportWidth - paddingLeft() - paddingRight();
    double innerH = viewportHeight - paddingTop() - paddingBottom();
    double left = paddingLeft() + alignOffset(innerW, gridW, horizontalRatio());
    double top = paddingTop() + alignOffset(innerH, gridH, verticalRatio());
    for (std::size_t i = 0; i < items.size(); ++i) {
        int n = static_cast<int>(i);
        // With 3 columns and 2 rows, item 8 falls on page 1 at place 2, which is row 0, column 2.
        int page = n / perPage;
        int inPage = n % perPage;
        int row = inPage / cols;
        int col = inPage % cols;
        DisplayObject* item = items[i];
        Rectangle b = item->getBounds(item->parent());
        // Each item is centred in its tile.
        double x = page * viewportWidth + left + col * (tileW + horizontalGap_) + (tileW - b.width) / 2.0;
        double y = top + row * (tileH + verticalGap_) + (tileH - b.height) / 2.0;
        // Moves the item by the distance its bounds are off, because their corner need not
        // coincide with the item's x and y.
        item->setX(item->x() + (x - b.x));
        item->setY(item->y() + (y - b.y));
    }
    // Rounds up: 7 items at 6 per page give (7 + 5) / 6 = 2 pages. An empty list still takes one
    // page.
    int pages = items.empty() ? 1 : (static_cast<int>(items.size()) + perPage - 1) / perPage;
    return {pages * viewportWidth, viewportHeight};
}

}  // namespace fw
