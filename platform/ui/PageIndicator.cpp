/*
 * Builds a row or column of page symbols and turns a tap into a page choice. Setters store values
 * and invalidate flags; draw() then rebuilds the symbols and records their centres along the row
 * and the total size. A tap depends on those centres, so onTouch validates before nearestPage
 * reads them, and setSelectedIndex then invalidates for the next draw and dispatches the change.
 */
#include "platform/ui/PageIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"

namespace fw {

namespace {

PageIndicator::SymbolFactory imageFactory(std::shared_ptr<Texture> texture) {
    // An empty factory is something draw() can test for: a missing selected factory falls back to
    // the normal one, a missing normal factory to a blank sprite.
    if (!texture) {
        return {};
    }
    return [texture] { return std::make_shared<Image>(texture); };
}

}  // namespace

PageIndicator::PageIndicator(std::shared_ptr<Texture> normalSymbol, std::shared_ptr<Texture> selectedSymbol)
    : normalFactory_(imageFactory(std::move(normalSymbol))),
      selectedFactory_(imageFactory(std::move(selectedSymbol))) {
    addEventListener(TouchEvent::TOUCH, ListenerKey(this, "touch"), [this](Event& e) { onTouch(e); });
    // Forgetting the id means the end of a cancelled touch selects nothing, as when an enclosing
    // list starts to scroll.
    addEventListener(Control::TOUCH_CANCEL, ListenerKey(this, "cancel"), [this](Event&) { touchId_ = -1; });
}

PageIndicator::~PageIndicator() = default;

void PageIndicator::setPageCount(int count) {
    // A floor of 1 keeps the range of the clamp in setSelectedIndex valid.
    count = std::max(1, count);
    if (count == pageCount_) {
        return;
    }
    pageCount_ = count;
    invalidate(INVALIDATION_DATA);
    // The new count is already stored, so the clamp works against it: going from 5 pages to 3 with
    // index 4 selects 2 and dispatches the change.
    if (selectedIndex_ >= pageCount_) {
        setSelectedIndex(pageCount_ - 1);
    }
}

void PageIndicator::setSelectedIndex(int index) {
    index = std::clamp(index, 0, pageCount_ - 1);
    if (index == selectedIndex_) {
        return;
    }
    selectedIndex_ = index;
    invalidate(INVALIDATION_SELECTED);
    dispatchEventWith(Event::CHANGE);
}

void PageIndicator::setNormalSymbolFactory(SymbolFactory factory) {
    normalFactory_ = std::move(factory);
    invalidate(INVALIDATION_STYLES);
}

void PageIndicator::setSelectedSymbolFactory(SymbolFactory factory) {
    selectedFactory_ = std::move(factory);
    invalidate(INVALIDATION_STYLES);
}

void PageIndicator::setNormalSymbolTexture(std::shared_ptr<Texture> texture) {
    setNormalSymbolFactory(imageFactory(std::move(texture)));
}

void PageIndicator::setSelectedSymbolTexture(std::shared_ptr<Texture> texture) {
    setSelectedSymbolFactory(imageFactory(std::move(texture)));
}

void PageIndicator::setDirection(Direction d) {
    direction_ = d;
    invalidate(INVALIDATION_LAYOUT);
}

void PageIndicator::setGap(double gap) {
    gap_ = gap;
    invalidate(INVALIDATION_LAYOUT);
}

void PageIndicator::setPadding(double top, double right, double bottom, double left) {
    padTop_ = top;
    padRight_ = right;
    padBottom_ = bottom;
    padLeft_ = left;
    invalidate(INVALIDATION_LAYOUT);
}

DisplayObject* PageIndicator::symbolAt(int index) const {
    if (index < 0 || index >= static_cast<int>(symbols_.size())) {
        return nullptr;
    }
    return symbols_[static_cast<std::size_t>(index)].get();
}

void PageIndicator::draw() {
    // Symbols are rebuilt on every draw, whichever flag was set, so a pointer from symbolAt should
    // not be kept past the next one.
    for (auto& s : symbols_) {
        s->removeFromParent(true);
    }
    symbols_.clear();
    centres_.clear();
    bool horizontal = direction_ == Direction::Horizontal;
    double along = horizontal ? padLeft_ : padTop_;
    double across = 0.0;
    for (int i = 0; i < pageCount_; ++i) {
        const SymbolFactory& f =
            (i == selectedIndex_ && selectedFactory_) ? selectedFactory_ : normalFactory_;
        std::shared_ptr<DisplayObject> symbol = f ? f() : nullptr;
        if (!symbol) {
            symbol = std::make_shared<Sprite>();
        }
        symbols_.push_back(symbol);
        addChild(symbol);
        across = std::max(across, horizontal ? symbol->height() : symbol->width());
    }
    // Placing needs a second pass, because centring across the row depends on the thickest symbol
    // of all.
    for (auto& symbol : symbols_) {
        double len = horizontal ? symbol->width() : symbol->height();
        double thick = horizontal ? symbol->height() : symbol->width();
        double crossStart = (horizontal ? padTop_ : padLeft_) + (across - thick) / 2.0;
        if (horizontal) {
            symbol->setPosition(along, crossStart);
        } else {
            symbol->setPosition(crossStart, along);
        }
        centres_.push_back(along + len / 2.0);
        along += len + gap_;
    }
    // Takes back the gap added after the last symbol. With left padding 5, gap 4 and two symbols
    // 10 wide, the centres are 10 and 24, and along drops from 33 to 29.
    along -= symbols_.empty() ? 0.0 : gap_;
    if (horizontal) {
        size_ = {along + padRight_, padTop_ + across + padBottom_};
    } else {
        size_ = {padLeft_ + across + padRight_, along + padBottom_};
    }
}

DisplayObject* PageIndicator::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) {
        return nullptr;
    }
    // Answers with the indicator itself, never a symbol, so gaps and padding take taps too.
    return Rectangle(0.0, 0.0, actualWidth(), actualHeight()).contains(localPoint) ? this : nullptr;
}

Rectangle PageIndicator::getBounds(const DisplayObject* targetSpace) const {
    return transformBounds(Rectangle(0.0, 0.0, actualWidth(), actualHeight()), targetSpace);
}

int PageIndicator::nearestPage(const Point& local) const {
    double at = direction_ == Direction::Horizontal ? local.x : local.y;
    int best = selectedIndex_;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < centres_.size(); ++i) {
        double d = std::abs(centres_[i] - at);
        // The strict comparison gives a tie to the earlier page: with centres 10 and 24, a tap at
        // 17 picks page 0.
        if (i == 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void PageIndicator::onTouch(Event& event) {
    auto* te = TouchEvent::from(event);
    if (te == nullptr) {
        return;
    }
    if (!isEnabled()) {
        touchId_ = -1;
        return;
    }
    const Touch* began = te->getTouch(this, TouchPhase::Began);
    // One finger is followed at a time; another that begins meanwhile is ignored until the first
    // ends or is cancelled.
    if (began != nullptr && (touchId_ < 0 || began->id() == touchId_)) {
        touchId_ = began->id();
        return;
    }
    if (touchId_ < 0) {
        return;
    }
    for (const Touch* t : te->getTouches(this, TouchPhase::Ended)) {
        if (t->id() != touchId_) {
            continue;
        }
        // The id is released even when the finger lifts outside, which drops the tap without
        // selecting.
        touchId_ = -1;
        Point p = t->getLocation(this);
        if (hitTest(p, true) != nullptr) {
            // Applies pending changes first, since centres_ is only filled by draw().
            validate();
            setSelectedIndex(nearestPage(p));
        }
    }
}

}  // namespace fw
