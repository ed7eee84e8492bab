#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Signal.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScreenNavigatorItem.h"

namespace fw {

// Shows one screen at a time, chosen by id among the registered items.
//
// showScreen(id) makes a fresh instance of the screen at once (so the caller can talk to it) but the
// change on the display list is applied between frames: at the navigator's next frame event, never in
// the middle of the dispatch that asked for it. The previous screen is then removed and disposed, the
// new one added and its event map wired, and the navigator dispatches "change". Asking again before
// the change is applied replaces the pending screen (which is disposed unseen). applyPendingChange()
// applies at once, from code that runs outside the navigator's own dispatches (a start-up step that
// must not leave a frame empty).
//
// The back key (handleBackKey, or a signal wired with listenToBackKey) calls the back handler of the
// screen on show, when it is a Screen that has one.
class ScreenNavigator : public Control {
public:
    // Dispatched when a change has been applied and the navigator shows nothing.
    static constexpr const char* CLEAR = "clear";

    ScreenNavigator();
    ~ScreenNavigator() override;

    // Throws std::invalid_argument when the id is empty or already registered.
    void addScreen(const std::string& id, ScreenNavigatorItem item);
    // Unregisters the id; when it is the active screen, the navigator is cleared.
    void removeScreen(const std::string& id);
    bool hasScreen(const std::string& id) const;
    const ScreenNavigatorItem* getScreen(const std::string& id) const;

    // Returns the new instance (or the active one when `id` is already the active screen: it is not
    // made again). Throws std::invalid_argument for an id that is not registered.
    std::shared_ptr<DisplayObject> showScreen(const std::string& id);
    // Shows nothing (applied between frames, like showScreen).
    void clearScreen();
    // The screen asked for last (shown, or about to be); empty when none.
    const std::string& activeScreenID() const { return activeScreenID_; }
    const std::shared_ptr<DisplayObject>& activeScreen() const { return activeScreen_; }
    // The screen on the display list now.
    const std::shared_ptr<DisplayObject>& shownScreen() const { return shown_; }
    bool hasPendingChange() const { return pending_; }
    // Applies a pending change now; inside one of the navigator's own dispatches it stays pending.
    void applyPendingChange();

    // A cross-fade for changes: the new screen fades in over the old one, which stays untouchable and is
    // disposed once the fade ends (0, the default: the old screen goes at once). A further change during
    // a fade ends it first.
    double fadeDuration() const { return fadeDuration_; }
    void setFadeDuration(double seconds);
    // The screen fading out, or nullptr.
    const std::shared_ptr<DisplayObject>& leavingScreen() const { return leaving_; }

    void handleBackKey();
    // Calls handleBackKey on every dispatch of `backKey` while this navigator lives.
    void listenToBackKey(Signal<>& backKey);

    void dispose() override;

private:
    void wire(DisplayObject& screen, const ScreenNavigatorItem& item);
    void onMappedEvent(const ScreenNavigatorItem::Action& action, Event& event);
    void advanceFade(double seconds);
    void finishFade();

    std::map<std::string, ScreenNavigatorItem> items_;
    std::string activeScreenID_;
    std::shared_ptr<DisplayObject> activeScreen_;
    std::shared_ptr<DisplayObject> shown_;
    std::string shownID_;
    std::shared_ptr<DisplayObject> leaving_;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;
    bool pending_ = false;
    int dispatching_ = 0;
};

}  // namespace fw
