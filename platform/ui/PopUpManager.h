#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace fw {

// Lays pop-ups over everything else in a root container (the stage). A modal pop-up gets a veil of its
// own right under it, covering the root, which takes every touch meant for what lies below. The veil
// comes from the overlay factory (the pop-up's own, or the manager's); the default veil is an invisible
// rectangle of the stage's size. A centred pop-up is placed in the middle of the stage.
//
// A pop-up leaves the manager through removePopUp or by being taken off its parent any other way; its
// veil goes with it. The manager holds the root weakly.
//
// The application makes one manager and installs it with setInstance; game code reaches it through
// instance().
class PopUpManager {
public:
    using OverlayFactory = std::function<std::shared_ptr<DisplayObject>()>;

    explicit PopUpManager(std::shared_ptr<DisplayObjectContainer> root);
    ~PopUpManager();
    PopUpManager(const PopUpManager&) = delete;
    PopUpManager& operator=(const PopUpManager&) = delete;

    // Throws std::logic_error when no manager is installed.
    static PopUpManager& instance();
    static bool hasInstance();
    // Installs the application's manager (nullptr: none).
    static void setInstance(std::shared_ptr<PopUpManager> manager);

    // Adds `popUp` on top (moving it to the top with a fresh veil when it is a pop-up already).
    // Throws std::invalid_argument for a null pop-up and std::logic_error when the root is gone.
    void addPopUp(const std::shared_ptr<DisplayObject>& popUp, bool isModal = true, bool isCentered = true,
                  OverlayFactory customOverlayFactory = {});
    // Takes the pop-up and its veil away (disposing the pop-up when asked; the veil always). Returns
    // false, doing nothing, when it is not a pop-up.
    bool removePopUp(DisplayObject* popUp, bool dispose = false);
    void removeAllPopUps(bool dispose = false);
    bool isPopUp(const DisplayObject* popUp) const;
    bool isTopLevelPopUp(const DisplayObject* popUp) const;
    // The pop-up on top of all others, or nullptr when none is shown.
    DisplayObject* topLevelPopUp() const { return entries_.empty() ? nullptr : entries_.back().popUp.get(); }
    bool isModal(const DisplayObject* popUp) const;
    int numPopUps() const { return static_cast<int>(entries_.size()); }
    // Places the pop-up in the middle of the stage (of the root when it is not on a stage).
    void centerPopUp(DisplayObject* popUp);
    void centrePopUp(DisplayObject* popUp) { centerPopUp(popUp); }

    const OverlayFactory& overlayFactory() const { return overlayFactory_; }
    // nullptr: back to the default veil.
    void setOverlayFactory(OverlayFactory factory);
    // The veil under a modal pop-up, or nullptr.
    DisplayObject* overlayOf(const DisplayObject* popUp) const;

private:
    struct Entry {
        std::shared_ptr<DisplayObject> popUp;
        std::shared_ptr<DisplayObject> overlay;
    };
    std::shared_ptr<DisplayObjectContainer> lockRoot() const;
    std::shared_ptr<DisplayObject> defaultOverlay() const;
    Rectangle area() const;
    // Forgets the entry and takes its veil away; returns the pop-up (nullptr when not one).
    std::shared_ptr<DisplayObject> forget(const DisplayObject* popUp);

    std::weak_ptr<DisplayObjectContainer> root_;
    OverlayFactory overlayFactory_;
    std::vector<Entry> entries_;
};

}  // namespace fw
