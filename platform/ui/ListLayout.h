#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"

namespace fw {

// Places a list's item renderers inside its viewport. The renderers are already sized; a layout only
// moves them and answers the size of the content (the scrollable area), from which the list derives its
// scroll range. Padding is the space kept between the content's edges and the items; gap the space
// between neighbouring items.
class ListLayout {
public:
    enum class HorizontalAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    virtual ~ListLayout();

    // Positions `items` (in order) for a viewport of the given size; returns the content size.
    virtual Point layout(const std::vector<DisplayObject*>& items, double viewportWidth,
                         double viewportHeight) const = 0;

    double gap() const { return gap_; }
    void setGap(double gap) { gap_ = gap; }
    double paddingTop() const { return paddingTop_; }
    double paddingRight() const { return paddingRight_; }
    double paddingBottom() const { return paddingBottom_; }
    double paddingLeft() const { return paddingLeft_; }
    void setPadding(double all) { setPadding(all, all, all, all); }
    void setPadding(double top, double right, double bottom, double left);
    void setPaddingTop(double v) { paddingTop_ = v; }
    void setPaddingRight(double v) { paddingRight_ = v; }
    void setPaddingBottom(double v) { paddingBottom_ = v; }
    void setPaddingLeft(double v) { paddingLeft_ = v; }
    HorizontalAlign horizontalAlign() const { return horizontalAlign_; }
    void setHorizontalAlign(HorizontalAlign a) { horizontalAlign_ = a; }
    VerticalAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(VerticalAlign a) { verticalAlign_ = a; }

protected:
    // Offset of something `size` long in `available` space for an alignment ratio (0, 0.5, 1); never
    // negative, so content larger than the space starts at its padding.
    static double alignOffset(double available, double size, double ratio);
    double horizontalRatio() const;
    double verticalRatio() const;

private:
    double gap_ = 0.0;
    double paddingTop_ = 0.0;
    double paddingRight_ = 0.0;
    double paddingBottom_ = 0.0;
    double paddingLeft_ = 0.0;
    HorizontalAlign horizontalAlign_ = HorizontalAlign::Left;
    VerticalAlign verticalAlign_ = VerticalAlign::Top;
};

}  // namespace fw
