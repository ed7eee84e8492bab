/*
 * Shows data items through one renderer per item, all children of a content sprite that is moved
 * against the scroll position. New data or sizes raise flags; draw() then syncs the renderers,
 * runs the layout and derives the scroll range. Touches either drag the content or end as a tap
 * that selects, and a released drag hands over to an animation that the frame listener advances.
 * Position changes from setters, drags, layout and animation are clamped to the same range and
 * reported with SCROLL. Queries about range and pages validate first, so they can trigger a
 * redraw.
 */
#include "platform/ui/List.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/display/TouchEvent.h"
#include "platform/render/RenderBatcher.h"
#include "platform/ui/VerticalLayout.h"

namespace fw {

namespace {

// Slack for page arithmetic, so a quotient that misses a whole number by rounding error still
// counts as that number.
constexpr double kEpsilon = 1e-6;
constexpr double kVelocityWindow = 0.1;  // seconds of finger movement that count for a throw

double coord(const Point& p, int axis) {
    return axis == 0 ? p.x : p.y;
}

}  // namespace

List::List() : content_(std::make_shared<Sprite>()), layout_(std::make_shared<VerticalLayout>()) {
    addChild(content_);
    addEventListener(Event::ENTER_FRAME, ListenerKey(this, "scroll"),
                     [this](Event& e) { onFrame(e.dataOr<double>(0.0)); });
    addEventListener(TouchEvent::TOUCH, ListenerKey(this, "touch"), [this](Event& e) { onTouch(e); });
    addEventListener(TOUCH_CANCEL, ListenerKey(this, "cancel"), [this](Event& e) {
        // The list's own cancel bubbles up from the touched item and passes here too. Letting it
        // fall through would forget the very finger that has just begun to drag.
        if (cancelling_) {
            e.stopPropagation();  // our own cancel ends at the list
            return;
        }
        // A container around the list took the touch over.
        touchId_ = -1;
        dragging_ = false;
        samples_.clear();
    });
    addEventListener(Event::REMOVED_FROM_STAGE, ListenerKey(this, "cancel"), [this](Event&) {
        touchId_ = -1;
        dragging_ = false;
        samples_.clear();
    });
}

List::~List() = default;

void List::setDataProvider(std::vector<ListItem> items) {
    data_ = std::move(items);
    // Tells the next refresh to redraw reused renderers as well as new ones.
    dataReplaced_ = true;
    invalidate(INVALIDATION_DATA);
    if (selectedIndex_ != -1) {
        // Indices refer to the old items, so the selection is dropped. The new data is already
        // stored when CHANGE goes out, and the renderers catch up at the next refresh.
        selectedIndex_ = -1;
        dispatchEventWith(Event::CHANGE);
    }
}

void List::setItemRendererFactory(RendererFactory factory) {
    factory_ = std::move(factory);
    // Existing renderers came from the old factory, so all are detached and disposed; the data
    // flag makes the next draw build new ones.
    for (auto& r : renderers_) {
        r->setOwner(nullptr);
        r->removeFromParent(true);
    }
    renderers_.clear();
    invalidate(INVALIDATION_DATA);
}

ListItemRenderer* List::itemRendererAt(int index) const {
    if (index < 0 || index >= static_cast<int>(renderers_.size())) {
        return nullptr;
    }
    return renderers_[static_cast<std::size_t>(index)].get();
}

void List::setLayout(std::shared_ptr<ListLayout> layout) {
    layout_ = layout ? std::move(layout) : std::make_shared<VerticalLayout>();
    invalidate(INVALIDATION_LAYOUT);
}

void List::setIsSelectable(bool selectable) {
    selectable_ = selectable;
    if (!selectable) {
        setSelectedIndex(-1);
    }
}

void List::setSelectedIndex(int index) {
    // Out-of-range indices become -1 before the comparison, so an invalid index with nothing
    // selected dispatches no CHANGE.
    if (index < 0 || index >= numItems()) {
        index = -1;
    }
    if (index == selectedIndex_) {
        return;
    }
    selectedIndex_ = index;
    // Renderers are updated at once, before CHANGE, so listeners find them matching the new index.
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        renderers_[i]->setIsSelected(static_cast<int>(i) == selectedIndex_);
    }
    dispatchEventWith(Event::CHANGE);
}

ListItem List::selectedItem() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= numItems()) {
        return {};
    }
    return data_[static_cast<std::size_t>(selectedIndex_)];
}

void List::setPageWidth(double width) {
    pageSize_[0] = std::max(0.0, width);
}

void List::setPageHeight(double height) {
    pageSize_[1] = std::max(0.0, height);
}

void List::setSnapScrollPositionsToPixels(bool snap) {
    snapToPixels_ = snap;
    // Snapping affects only where the content is shown; position_ keeps its fraction, so only the
    // sprite needs moving.
    moveContent();
}

void List::validateIfInvalid() {
    if (isInvalid()) {
        validate();
    }
}

void List::draw() {
    bool data = isInvalid(INVALIDATION_DATA);
    // Renderers must match the data before the layout below measures them.
    if (data) {
        refreshRenderers();
    }
    if (data || isInvalid(INVALIDATION_SIZE) || isInvalid(INVALIDATION_LAYOUT) ||
        isInvalid(INVALIDATION_STATE)) {
        for (auto& r : renderers_) {
            r->setIsEnabled(isEnabled());
            // Brings each renderer up to date now, so the layout reads its current size rather
            // than the one from its last draw.
            r->validate();
        }
        layoutItems();
    }
}

void List::refreshRenderers() {
    std::size_t n = data_.size();
    if (n > 0 && !factory_) {
        throw std::logic_error("A list with items needs an item renderer factory");
    }
    // Renderer i always serves item i: existing ones are reused with new data, missing ones are
    // made, and the surplus is removed below. Going from 5 items to 3 reuses three and disposes
    // two.
    for (std::size_t i = 0; i < n; ++i) {
        bool fresh = i >= renderers_.size();
        if (fresh) {
            std::shared_ptr<ListItemRenderer> made = factory_();
            if (!made) {
                throw std::logic_error("The item renderer factory made no renderer");
            }
            renderers_.push_back(made);
        }
        ListItemRenderer& r = *renderers_[i];
        r.setOwner(this);
        r.setIndex(static_cast<int>(i));
        r.setData(data_[i]);
        if (dataReplaced_) {
            r.invalidate(INVALIDATION_DATA);
        }
        r.setIsSelected(static_cast<int>(i) == selectedIndex_);
        if (fresh) {
            // Added once it has its item, so its first draw already shows it.
            content_->addChild(renderers_[i]);
        }
    }
    while (renderers_.size() > n) {
        // This copy keeps the renderer alive after pop_back() while it is detached and disposed.
        std::shared_ptr<ListItemRenderer> r = renderers_.back();
        renderers_.pop_back();
        r->setOwner(nullptr);
        r->removeFromParent(true);
    }
    dataReplaced_ = false;
}

void List::layoutItems() {
    std::vector<DisplayObject*> items;
    items.reserve(renderers_.size());
    for (auto& r : renderers_) {
        items.push_back(r.get());
    }
    double vw = actualWidth();
    double vh = actualHeight();
    Point size = layout_->layout(items, vw, vh);
    // The range is the content beyond the viewport: 500 points of content in a 300 point list
    // scroll from 0 to 200, and shorter content gives 0.
    max_[0] = std::max(0.0, size.x - vw);
    max_[1] = std::max(0.0, size.y - vh);
    for (int axis = 0; axis < 2; ++axis) {
        // A shrinking range pulls the position back: at 200 with a new maximum of 120 the list
        // moves to 120 and dispatches SCROLL.
        double clamped =
            std::clamp(position_[static_cast<std::size_t>(axis)], 0.0, max_[static_cast<std::size_t>(axis)]);
        applyPosition(axis, clamped, true);
    }
    moveContent();
}

void List::applyPosition(int axis, double value, bool dispatch) {
    auto a = static_cast<std::size_t>(axis);
    // An unchanged position stops here, so repeated drags against an end dispatch no further
    // SCROLL events.
    if (position_[a] == value) {
        return;
    }
    position_[a] = value;
    moveContent();
    if (dispatch) {
        dispatchEventWith(SCROLL);
    }
}

void List::moveContent() {
    // With snapping, position 10.4 shows the content at -10.
    double h = snapToPixels_ ? std::round(position_[0]) : position_[0];
    double v = snapToPixels_ ? std::round(position_[1]) : position_[1];
    content_->setPosition(-h, -v);
}

double List::maxPosition(int axis) {
    // The range exists only after a layout, so pending changes are applied before it is read.
    validateIfInvalid();
    return max_[static_cast<std::size_t>(axis)];
}

double List::pageSize(int axis) {
    // Zero stands for no explicit page size; the list's own size is the page then.
    double explicitSize = pageSize_[static_cast<std::size_t>(axis)];
    if (explicitSize > 0.0) {
        return explicitSize;
    }
    return axis == 0 ? Control::actualWidth() : Control::actualHeight();
}

int List::pageCount(int axis) {
    double max = maxPosition(axis);
    double page = pageSize(axis);
    if (page <= 0.0 || max <= 0.0) {
        return 1;
    }
    // A short last page counts in full: page 300 with a range of 600 gives 3 pages, with 650 it
    // gives 4. The epsilon keeps a quotient of 2.0000000001 from adding a page.
    return static_cast<int>(std::ceil(max / page - kEpsilon)) + 1;
}

int List::pageIndex(int axis) {
    double max = maxPosition(axis);
    double page = pageSize(axis);
    if (page <= 0.0 || max <= 0.0) {
        return 0;
    }
    int count = pageCount(axis);
    double pos = position_[static_cast<std::size_t>(axis)];
    // The end counts as the last page even when that page is short. With page 300 and range 650,
    // position 650 would otherwise round to index 2 instead of 3.
    if (pos >= max - kEpsilon) {
        return count - 1;
    }
    return std::clamp(static_cast<int>(std::floor(pos / page + 0.5)), 0, count - 1);
}

bool List::canScroll(int axis) {
    ScrollPolicy p = policy_[static_cast<std::size_t>(axis)];
    if (p == ScrollPolicy::Off) {
        return false;
    }
    // On accepts drags even when the content fits, though the clamped position then stays at 0.
    // The other policy needs something to scroll.
    return p == ScrollPolicy::On || maxPosition(axis) > 0.0;
}

double List::maxHorizontalScrollPosition() {
    return maxPosition(0);
}

double List::maxVerticalScrollPosition() {
    return maxPosition(1);
}

int List::horizontalPageCount() {
    return pageCount(0);
}

int List::verticalPageCount() {
    return pageCount(1);
}

int List::horizontalPageIndex() {
    return pageIndex(0);
}

int List::verticalPageIndex() {
    return pageIndex(1);
}

double List::actualPageWidth() {
    return pageSize(0);
}

double List::actualPageHeight() {
    return pageSize(1);
}

void List::setHorizontalScrollPosition(double position) {
    // Stops a running animation, whose next frame would overwrite the position set here.
    animating_ = false;
    applyPosition(0, std::clamp(position, 0.0, maxPosition(0)), true);
}

void List::setVerticalScrollPosition(double position) {
    animating_ = false;
    applyPosition(1, std::clamp(position, 0.0, maxPosition(1)), true);
}

void List::scrollToPageIndex(int horizontalIndex, double duration) {
    scrollToPageIndex(horizontalIndex, verticalPageIndex(), duration);
}

void List::scrollToPageIndex(int horizontalIndex, int verticalIndex, double duration) {
    int h = std::clamp(horizontalIndex, 0, pageCount(0) - 1);
    int v = std::clamp(verticalIndex, 0, pageCount(1) - 1);
    // A short last page may give a product past the range, such as 3 * 300 = 900 for a range of
    // 650; scrollToPosition() clamps it.
    scrollToPosition(h * pageSize(0), v * pageSize(1), duration);
}

void List::scrollToPosition(double horizontal, double vertical, double duration) {
    double h = std::clamp(horizontal, 0.0, maxPosition(0));
    double v = std::clamp(vertical, 0.0, maxPosition(1));
    if (duration <= 0.0) {
        animating_ = false;
        applyPosition(0, h, true);
        applyPosition(1, v, true);
        return;
    }
    animateTo(h, v, duration, Transition::EaseOut);
}

void List::animateTo(double h, double v, double duration, Transition transition) {
    // Already there: any animation under way is stopped and the list stays put.
    if (h == position_[0] && v == position_[1]) {
        animating_ = false;
        return;
    }
    // Starts from the present position, so an animation begun during another continues from where
    // the content is.
    animFrom_ = position_;
    animTo_ = {h, v};
    animDuration_ = duration;
    animElapsed_ = 0.0;
    animTransition_ = transition;
    animating_ = true;
}

void List::stopScrolling() {
    animating_ = false;
    dragging_ = false;
    touchId_ = -1;
    samples_.clear();
}

void List::onFrame(double seconds) {
    if (!animating_) {
        return;
    }
    animElapsed_ += std::max(0.0, seconds);
    // A duration of zero or less counts as finished at once and avoids the division.
    double ratio = animDuration_ > 0.0 ? std::min(1.0, animElapsed_ / animDuration_) : 1.0;
    bool done = ratio >= 1.0;
    double k = done ? 1.0 : applyTransition(animTransition_, ratio);
    std::array<double, 2> next;
    for (std::size_t a = 0; a < 2; ++a) {
        next[a] = done ? animTo_[a] : animFrom_[a] + (animTo_[a] - animFrom_[a]) * k;
        // The range may have shrunk since the animation began, so each step is clamped to the
        // current one.
        next[a] = std::clamp(next[a], 0.0, max_[a]);
    }
    if (done) {
        // Cleared before SCROLL is dispatched, so a listener can start another animation without
        // it being switched off here.
        animating_ = false;
    }
    bool changed = next != position_;
    // Both axes are stored together, so a diagonal move dispatches one SCROLL instead of two.
    position_ = next;
    moveContent();
    if (changed) {
        dispatchEventWith(SCROLL);
    }
}

// Follows one finger from Began to Ended. While touchId_ holds it, other fingers that begin are
// not adopted. The touch counts as a tap until it crosses the drag threshold on a scrollable axis.
void List::onTouch(Event& event) {
    auto* te = TouchEvent::from(event);
    if (te == nullptr) {
        return;
    }
    if (!isEnabled()) {
        touchId_ = -1;
        dragging_ = false;
        return;
    }
    // A new touch with the id we follow means its end never reached us (its target left the list).
    const Touch* began = te->getTouch(this, TouchPhase::Began);
    if (began != nullptr && (touchId_ < 0 || began->id() == touchId_)) {
        touchId_ = began->id();
        dragging_ = false;
        touchStart_ = began->getLocation(this);
        // A finger on a moving list stops it where it is.
        bool wasAnimating = animating_;
        animating_ = false;
        dragStartPosition_ = position_;
        // The throw speed is measured from this touch alone, so samples of an earlier one must go.
        samples_.clear();
        samples_.push_back({began->timestamp(), touchStart_});
        if (wasAnimating) {
            dragging_ = true;  // the touch holds the list: it is no tap on an item
            cancelPressOf(*began);
        }
        return;
    }
    const Touch* touch = te->getTouchById(this, touchId_);
    if (touch == nullptr) {
        return;
    }
    Point p = touch->getLocation(this);
    samples_.push_back({touch->timestamp(), p});
    // Drops samples older than the window but keeps at least two, the minimum for a speed.
    while (samples_.size() > 2 && samples_.front().time < touch->timestamp() - kVelocityWindow) {
        samples_.erase(samples_.begin());
    }
    if (touch->phase() == TouchPhase::Moved) {
        if (!dragging_) {
            for (int axis = 0; axis < 2; ++axis) {
                // Each axis is tested alone, and movement along one that cannot scroll never
                // starts a drag, so a sideways swipe on a vertical list is left alone.
                if (canScroll(axis) &&
                    std::abs(coord(p, axis) - coord(touchStart_, axis)) >= dragThreshold_) {
                    dragging_ = true;
                }
            }
            if (dragging_) {
                // Scroll from here on, so the content does not jump by the threshold.
                touchStart_ = p;
                dragStartPosition_ = position_;
                cancelPressOf(*touch);
            }
        }
        if (dragging_) {
            for (int axis = 0; axis < 2; ++axis) {
                if (!canScroll(axis)) {
                    continue;
                }
                auto a = static_cast<std::size_t>(axis);
                // Content follows the finger, so the sign flips: from position 100, a finger
                // moving from 200 to 170 gives 130.
                double next = dragStartPosition_[a] - (coord(p, axis) - coord(touchStart_, axis));
                applyPosition(axis, std::clamp(next, 0.0, max_[a]), true);
            }
        }
    } else if (touch->phase() == TouchPhase::Ended) {
        // The finger is released before the handlers below run, since they can dispatch events to
        // listeners that call back into the list.
        touchId_ = -1;
        if (dragging_) {
            dragging_ = false;
            endDrag(p, touch->timestamp());
        } else {
            tapAt(*touch);
            if (snapToPages_) {
                // A tap also settles the list on the nearest page, in case the position was left
                // between two.
                scrollToPageIndex(pageIndex(0), pageIndex(1), PAGE_SETTLE_DURATION);
            }
        }
        samples_.clear();
    }
}

void List::cancelPressOf(const Touch& touch) {
    // Holding a shared pointer keeps the target alive while its listeners run, even if one of them
    // removes it.
    std::shared_ptr<DisplayObject> target = touch.targetShared();
    if (!target || target.get() == this) {
        return;
    }
    Event cancel(TOUCH_CANCEL, true, touch.id());
    // Marks the cancel as the list's own for the listener set up in the constructor. The guard
    // resets it even if a listener throws.
    cancelling_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{cancelling_};
    target->dispatchEvent(cancel);
}

// Picks where a released drag comes to rest and animates there. Speed is the distance between the
// oldest and newest kept sample over their time: 60 points to the left in 0.1 seconds is 600 per
// second towards higher positions.
void List::endDrag(const Point&, double) {
    std::array<double, 2> velocity{0.0, 0.0};
    if (samples_.size() >= 2) {
        const Sample& first = samples_.front();
        const Sample& last = samples_.back();
        double dt = last.time - first.time;
        // Samples with equal timestamps leave the speed at 0, so the drag ends without a throw.
        if (dt > 0.0) {
            // Moving the finger left scrolls towards higher positions.
            velocity[0] = -(last.position.x - first.position.x) / dt;
            velocity[1] = -(last.position.y - first.position.y) / dt;
        }
    }
    std::array<double, 2> target = position_;
    for (int axis = 0; axis < 2; ++axis) {
        auto a = static_cast<std::size_t>(axis);
        if (!canScroll(axis)) {
            continue;
        }
        if (snapToPages_) {
            double page = pageSize(axis);
            if (page <= 0.0) {
                continue;
            }
            double at = position_[a] / page;
            int index;
            // A flick goes to the neighbouring page in its direction, however short the drag. With
            // page 300, position 450 is 1.5 pages: forward gives index 2, back gives 1. From
            // exactly 600 they give 3 and 1. The epsilon makes 1.9999999 count as page 2.
            if (velocity[a] > FLICK_SPEED) {
                index = static_cast<int>(std::floor(at + kEpsilon)) + 1;
            } else if (velocity[a] < -FLICK_SPEED) {
                index = static_cast<int>(std::ceil(at - kEpsilon)) - 1;
            } else {
                index = pageIndex(axis);
            }
            index = std::clamp(index, 0, pageCount(axis) - 1);
            // The last page may be short, so its start is limited to the range.
            target[a] = std::min(index * page, max_[a]);
        } else {
            // The throw carries the content on in proportion to its speed and stops at the ends.
            target[a] = std::clamp(position_[a] + velocity[a] * THROW_GLIDE, 0.0, max_[a]);
        }
    }
    animateTo(target[0], target[1], snapToPages_ ? PAGE_SETTLE_DURATION : THROW_DURATION,
              Transition::EaseOut);
}

void List::tapAt(const Touch& touch) {
    if (!selectable_) {
        return;
    }
    DisplayObject* target = touch.target();
    // The touch may land on something deep inside an item; climbing stops at the direct child of
    // the content, or at null when the touch hit no item.
    while (target != nullptr && target->parent() != content_.get()) {
        target = target->parent();
    }
    auto* renderer = dynamic_cast<ListItemRenderer*>(target);
    if (renderer == nullptr || renderer->owner() != this) {
        return;
    }
    // The finger must still be over the item when it is lifted.
    if (renderer->hitTest(touch.getLocation(renderer), true) == nullptr) {
        return;
    }
    setSelectedIndex(renderer->index());
}

DisplayObject* List::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) {
        return nullptr;
    }
    Rectangle viewport(0.0, 0.0, Control::actualWidth(), Control::actualHeight());
    bool inside = viewport.contains(localPoint);
    // Items scrolled out of a clipped viewport are not drawn there, so they must not be hit
    // either.
    if (clipContent_ && !inside) {
        return nullptr;
    }
    if (DisplayObject* hit = Control::hitTest(localPoint, forTouch)) {
        return hit;
    }
    // Empty space between or below items belongs to the list, so a drag can start there.
    return inside ? this : nullptr;
}

void List::render(RenderBatcher& batcher, const Matrix& matrix, double alpha, BlendMode blend) const {
    if (!clipContent_) {
        Control::render(batcher, matrix, alpha, blend);
        return;
    }
    double w = Control::actualWidth();
    double h = Control::actualHeight();
    // The clip is an upright rectangle, so all four corners are transformed: under rotation it is
    // the box around the turned list, which can be larger than the list.
    Point corners[4] = {matrix.transformPoint(0.0, 0.0), matrix.transformPoint(w, 0.0),
                        matrix.transformPoint(0.0, h), matrix.transformPoint(w, h)};
    batcher.pushClipRect(Rectangle::boundsOf(corners));
    Control::render(batcher, matrix, alpha, blend);
    // Must pair with the push above, or the clip would stay in force for whatever is drawn next.
    batcher.popClipRect();
}

void List::dispose() {
    stopScrolling();
    // Renderers can be held elsewhere through shared pointers, so their link back to the list is
    // cut before the list lets go of them.
    for (auto& r : renderers_) {
        r->setOwner(nullptr);
    }
    renderers_.clear();
    data_.clear();
    Control::dispose();
}

}  // namespace fw
