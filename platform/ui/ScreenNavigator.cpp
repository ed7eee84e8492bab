/*
 * Keeps the screen asked for (activeScreen_) apart from the one on the display list (shown_), with
 * pending_ set while a change between them is due. Requests only replace the first;
 * applyPendingChange, run by the frame event or on joining the stage, brings the second in line.
 * With a fade, the old screen moves on to leaving_ until finishFade disposes it. Handlers run by
 * the navigator raise dispatching_, which holds changes back until they return.
 */
#include "platform/ui/ScreenNavigator.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Screen.h"

namespace fw {

namespace {

// Counts nested handler calls; the destructor lowers the count even when a handler throws.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

// Disposes a requested screen that never reached the display list. One that is also shown is
// spared, since it is disposed when it is taken off.
void disposeUnseen(const std::shared_ptr<DisplayObject>& screen,
                   const std::shared_ptr<DisplayObject>& shown) {
    if (screen && screen != shown) {
        screen->dispose();
    }
}

}  // namespace

ScreenNavigator::ScreenNavigator() {
    // The change comes before the fade step, so a fade begun in this frame already advances by
    // this frame's time.
    addEventListener(Event::ENTER_FRAME, ListenerKey(this, "apply"), [this](Event& e) {
        applyPendingChange();
        advanceFade(e.dataOr<double>(0.0));
    });
    addEventListener(Event::ADDED_TO_STAGE, ListenerKey(this, "apply"),
                     [this](Event&) { applyPendingChange(); });
}

// Screens are shared and may outlive the navigator, so their back pointer is cleared. The owner
// check leaves alone a screen that has since been given to another navigator.
ScreenNavigator::~ScreenNavigator() {
    for (const auto& screen : {activeScreen_, shown_}) {
        if (auto* s = dynamic_cast<Screen*>(screen.get()); s != nullptr && s->owner_ == this) {
            s->owner_ = nullptr;
        }
    }
}

void ScreenNavigator::addScreen(const std::string& id, ScreenNavigatorItem item) {
    if (id.empty()) {
        throw std::invalid_argument("A screen needs an id");
    }
    if (items_.count(id) > 0) {
        throw std::invalid_argument("Screen with id '" + id +
                                    "' already defined. Cannot add two screens with the same id.");
    }
    items_.emplace(id, std::move(item));
}

void ScreenNavigator::removeScreen(const std::string& id) {
    if (items_.count(id) == 0) {
        return;
    }
    if (activeScreenID_ == id || shownID_ == id) {
        clearScreen();
    }
    items_.erase(id);
}

bool ScreenNavigator::hasScreen(const std::string& id) const {
    return items_.count(id) > 0;
}

const ScreenNavigatorItem* ScreenNavigator::getScreen(const std::string& id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

std::shared_ptr<DisplayObject> ScreenNavigator::showScreen(const std::string& id) {
    auto it = items_.find(id);
    if (it == items_.end()) {
        throw std::invalid_argument("Screen with id '" + id +
                                    "' cannot be shown because it has not been defined.");
    }
    // The comparison is with the screen asked for last, not the one on show. With A shown and B
    // pending, asking for A disposes B and makes a second A.
    if (activeScreen_ && activeScreenID_ == id) {
        return activeScreen_;
    }
    // Made before any state changes, so a factory that throws leaves the current and pending
    // screens as they were.
    std::shared_ptr<DisplayObject> screen = it->second.makeScreen();
    if (auto* s = dynamic_cast<Screen*>(screen.get())) {
        s->screenID_ = id;
        s->owner_ = this;
    }
    disposeUnseen(activeScreen_, shown_);
    activeScreen_ = std::move(screen);
    activeScreenID_ = id;
    pending_ = true;
    return activeScreen_;
}

void ScreenNavigator::clearScreen() {
    disposeUnseen(activeScreen_, shown_);
    activeScreen_.reset();
    activeScreenID_.clear();
    // With nothing on show there is nothing to take off, so a request cancelled before its first
    // showing leaves no change pending and CLEAR is not dispatched.
    pending_ = shown_ != nullptr;
}

void ScreenNavigator::applyPendingChange() {
    if (!pending_ || dispatching_ > 0 || isDisposed()) {
        return;
    }
    // Cleared before any listener can run, so a request made during this change is kept as a new
    // one for later.
    pending_ = false;
    if (shown_) {
        std::shared_ptr<DisplayObject> old = std::move(shown_);
        shown_.reset();
        shownID_.clear();
        // Drops the event map's listeners, so a screen that is fading out can no longer trigger a
        // change.
        old->removeEventListenersOf(this);
        if (auto* s = dynamic_cast<Screen*>(old.get())) {
            s->owner_ = nullptr;
        }
        // leaving_ holds a single screen, so an earlier fade must end before this one takes the
        // slot.
        finishFade();
        if (fadeDuration_ > 0.0 && activeScreen_) {
            // It stays under the new screen, untouchable, until the new one has faded in.
            old->setTouchable(false);
            leaving_ = std::move(old);
            fadeElapsed_ = 0.0;
        } else {
            old->removeFromParent(true);
        }
    }
    if (!activeScreen_) {
        dispatchEventWith(CLEAR);
        return;
    }
    shown_ = activeScreen_;
    shownID_ = activeScreenID_;
    if (auto* c = dynamic_cast<Control*>(shown_.get())) {
        // The navigator's size is passed on only when both its dimensions are set and the screen
        // has set neither of its own.
        if (explicitWidth() && explicitHeight() && !c->explicitWidth() && !c->explicitHeight()) {
            c->setSize(*explicitWidth(), *explicitHeight());
        }
    }
    // Wired before being added, so events the screen dispatches while joining the display list
    // already reach its map. The lookup finds the id because removeScreen clears the active screen
    // before erasing its item.
    wire(*shown_, items_.at(shownID_));
    if (leaving_) {
        shown_->setAlpha(0.0);
    }
    addChild(shown_);
    dispatchEventWith(Event::CHANGE);
}

void ScreenNavigator::setFadeDuration(double seconds) {
    fadeDuration_ = std::max(0.0, seconds);
}

// With a duration of 0.5, an elapsed 0.1 gives alpha 0.2. If the duration is set to 0 during a
// fade, the first branch ends it, so the division never sees zero.
void ScreenNavigator::advanceFade(double seconds) {
    if (!leaving_) {
        return;
    }
    fadeElapsed_ += std::max(0.0, seconds);
    if (fadeElapsed_ >= fadeDuration_) {
        finishFade();
    } else if (shown_) {
        shown_->setAlpha(fadeElapsed_ / fadeDuration_);
    }
}

void ScreenNavigator::finishFade() {
    if (!leaving_) {
        return;
    }
    // Emptied before the removal, so code that runs during it and comes back here finds no fade to
    // finish.
    std::shared_ptr<DisplayObject> old = std::move(leaving_);
    leaving_.reset();
    old->removeFromParent(true);
    if (shown_) {
        shown_->setAlpha(1.0);
    }
}

void ScreenNavigator::wire(DisplayObject& screen, const ScreenNavigatorItem& item) {
    for (const auto& [type, action] : item.events()) {
        // The listener owns its copy of the action, so it stays valid when the item is edited or
        // removed. Edits to the map take effect at the next showing.
        ScreenNavigatorItem::Action copy = action;
        screen.addEventListener(type, ListenerKey(this, "eventMap"),
                                [this, copy](Event& e) { onMappedEvent(copy, e); });
    }
}

void ScreenNavigator::onMappedEvent(const ScreenNavigatorItem::Action& action, Event& event) {
    // Keeps the screen in place until its handler returns, even if that handler calls
    // applyPendingChange. An empty handler does nothing.
    DepthGuard guard(dispatching_);
    if (const auto* id = std::get_if<std::string>(&action)) {
        showScreen(*id);
    } else if (const auto& fn = std::get<ScreenNavigatorItem::Handler>(action)) {
        fn(event);
    }
}

void ScreenNavigator::handleBackKey() {
    // While a change is pending the shown screen is about to go, so the key is ignored.
    if (pending_ || !shown_) {
        return;
    }
    auto* screen = dynamic_cast<Screen*>(shown_.get());
    if (screen == nullptr || !screen->backButtonHandler()) {
        return;
    }
    DepthGuard guard(dispatching_);
    // The screen and a copy of its handler are held through the call, as the handler may replace
    // itself or dispose the navigator.
    std::shared_ptr<DisplayObject> keep = shown_;
    std::function<void()> handler = screen->backButtonHandler();
    handler();
}

// The signal holds only a weak pointer, so the connection does not keep the navigator alive. The
// navigator must already be owned by a shared_ptr here; called from a constructor, the pointer
// would be empty and the key ignored.
void ScreenNavigator::listenToBackKey(Signal<>& backKey) {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    backKey.add([weak] {
        if (auto self = weak.lock()) {
            static_cast<ScreenNavigator*>(self.get())->handleBackKey();
        }
    });
}

void ScreenNavigator::dispose() {
    leaving_.reset();
    // A pending screen is not on the display list yet, so it is disposed here by hand.
    disposeUnseen(activeScreen_, shown_);
    for (const auto& screen : {activeScreen_, shown_}) {
        if (auto* s = dynamic_cast<Screen*>(screen.get()); s != nullptr && s->owner_ == this) {
            s->owner_ = nullptr;
        }
    }
    activeScreen_.reset();
    activeScreenID_.clear();
    shown_.reset();
    shownID_.clear();
    pending_ = false;
    items_.clear();
    Control::dispose();
}

}  // namespace fw
