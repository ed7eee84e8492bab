#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Transition.h"
#include "platform/display/Touch.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListItem.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/ScrollPolicy.h"

namespace fw {

// A scrolling list: a data provider, an item-renderer factory and a layout, inside a viewport (the
// list's size) that clips what lies outside it.
//
// Renderers are made by the factory and recycled: when the data changes, the renderers in place are
// given the new items (data, owner, index, isSelected) and only missing ones are made; extra ones are
// disposed. Replacing the data provider makes every renderer show its item again, even the same one.
// The list validates its renderers before laying them out; a renderer that changes its size later asks
// its owner to invalidate("layout").
//
// Scrolling: a drag beyond dragThreshold points along a scrollable axis scrolls the content (the
// touch's press on an item is cancelled with TOUCH_CANCEL); the content never goes past its edges.
// Releasing throws it on (or, with snapToPages, settles it on a page: the next or previous one after a
// flick, else the nearest). Pages are pageWidth/pageHeight apart (0: the viewport's size); the last
// page ends at the maximum scroll position. Every change of a scroll position dispatches "scroll".
// Animated scrolls run on the list's own frame events.
//
// Selection: a tap (a touch that did not scroll) on an item selects it when isSelectable; every change
// of selectedIndex dispatches "change".
class List : public Control {
public:
    static constexpr const char* SCROLL = "scroll";

    using RendererFactory = std::function<std::shared_ptr<ListItemRenderer>()>;

    List();
    ~List() override;

    const std::vector<ListItem>& dataProvider() const { return data_; }
    void setDataProvider(std::vector<ListItem> items);
    template <typename T>
    void setItems(const std::vector<std::shared_ptr<T>>& records) {
        setDataProvider(std::vector<ListItem>(records.begin(), records.end()));
    }
    int numItems() const { return static_cast<int>(data_.size()); }

    void setItemRendererFactory(RendererFactory factory);
    // The renderers in item order (after validation).
    const std::vector<std::shared_ptr<ListItemRenderer>>& itemRenderers() const { return renderers_; }
    ListItemRenderer* itemRendererAt(int index) const;

    // Default: a vertical layout.
    const std::shared_ptr<ListLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<ListLayout> layout);

    bool isSelectable() const { return selectable_; }
    void setIsSelectable(bool selectable);
    int selectedIndex() const { return selectedIndex_; }
    // -1 clears the selection; an index outside the data is taken as -1.
    void setSelectedIndex(int index);
    ListItem selectedItem() const;

    ScrollPolicy horizontalScrollPolicy() const { return policy_[0]; }
    ScrollPolicy verticalScrollPolicy() const { return policy_[1]; }
    void setHorizontalScrollPolicy(ScrollPolicy p) { policy_[0] = p; }
    void setVerticalScrollPolicy(ScrollPolicy p) { policy_[1] = p; }
    bool snapToPages() const { return snapToPages_; }
    void setSnapToPages(bool snap) { snapToPages_ = snap; }
    double pageWidth() const { return pageSize_[0]; }
    double pageHeight() const { return pageSize_[1]; }
    void setPageWidth(double width);
    void setPageHeight(double height);
    bool snapScrollPositionsToPixels() const { return snapToPixels_; }
    void setSnapScrollPositionsToPixels(bool snap);
    bool clipContent() const { return clipContent_; }
    void setClipContent(bool clip) { clipContent_ = clip; }
    double dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(double points) { dragThreshold_ = points; }

    // Scroll positions and their ranges (the ranges and pages validate the list first when it is invalid).
    double horizontalScrollPosition() const { return position_[0]; }
    double verticalScrollPosition() const { return position_[1]; }
    // Clamped to [0, max]; dispatches "scroll" when the position changes. Stops an animated scroll.
    void setHorizontalScrollPosition(double position);
    void setVerticalScrollPosition(double position);
    double maxHorizontalScrollPosition();
    double maxVerticalScrollPosition();
    // Pages: count = ceil(max / page size) + 1; the index is the nearest page (the last one at the max).
    int horizontalPageCount();
    int verticalPageCount();
    int horizontalPageIndex();
    int verticalPageIndex();
    double actualPageWidth();
    double actualPageHeight();

    // Scrolls to a page (clamped to the pages there are) over `duration` seconds (0: at once).
    void scrollToPageIndex(int horizontalIndex, double duration = 0.0);
    void scrollToPageIndex(int horizontalIndex, int verticalIndex, double duration);
    void scrollToPosition(double horizontal, double vertical, double duration = 0.0);
    bool isScrolling() const { return animating_ || dragging_; }
    void stopScrolling();

    DisplayObject* hitTest(const Point& localPoint, bool forTouch = false) override;
    void render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const override;
    void dispose() override;

    // Throw and settle timings (seconds) and the speed (points per second) that counts as a flick.
    static constexpr double PAGE_SETTLE_DURATION = 0.3;
    static constexpr double THROW_DURATION = 0.6;
    static constexpr double THROW_GLIDE = 0.25;
    static constexpr double FLICK_SPEED = 300.0;

protected:
    void draw() override;

private:
    struct Sample {
        double time;
        Point position;
    };

    void refreshRenderers();
    void layoutItems();
    void applyPosition(int axis, double value, bool dispatch);
    void moveContent();
    double maxPosition(int axis);
    double pageSize(int axis);
    int pageCount(int axis);
    int pageIndex(int axis);
    bool canScroll(int axis);
    void animateTo(double h, double v, double duration, Transition transition);
    void onFrame(double seconds);
    void onTouch(Event& event);
    void endDrag(const Point& position, double time);
    void cancelPressOf(const Touch& touch);
    void tapAt(const Touch& touch);
    void validateIfInvalid();

    std::shared_ptr<Sprite> content_;
    std::vector<ListItem> data_;
    std::vector<std::shared_ptr<ListItemRenderer>> renderers_;
    RendererFactory factory_;
    std::shared_ptr<ListLayout> layout_;
    bool dataReplaced_ = false;
    bool selectable_ = true;
    int selectedIndex_ = -1;

    std::array<ScrollPolicy, 2> policy_{ScrollPolicy::Auto, ScrollPolicy::Auto};
    std::array<double, 2> pageSize_{0.0, 0.0};
    std::array<double, 2> position_{0.0, 0.0};
    std::array<double, 2> max_{0.0, 0.0};
    bool snapToPages_ = false;
    bool snapToPixels_ = false;
    bool clipContent_ = true;
    double dragThreshold_ = 10.0;

    // Animated scroll.
    bool animating_ = false;
    std::array<double, 2> animFrom_{0.0, 0.0};
    std::array<double, 2> animTo_{0.0, 0.0};
    double animDuration_ = 0.0;
    double animElapsed_ = 0.0;
    Transition animTransition_ = Transition::EaseOut;

    // Touch in progress.
    int touchId_ = -1;
    bool dragging_ = false;
    bool cancelling_ = false;
    Point touchStart_;
    std::array<double, 2> dragStartPosition_{0.0, 0.0};
    std::vector<Sample> samples_;
};

}  // namespace fw
