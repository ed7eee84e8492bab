/*
 * Keeps a stack of pop-ups in one root container, each with an optional overlay beneath it.
 * addPopUp appends overlay and pop-up to the root and records them in the same order, so the last
 * entry is the top-level one. Removals, whether requested here or noticed through the REMOVED
 * listener, pass through forget(), which keeps entry and overlay together. The root is held weakly
 * and must still be alive when a pop-up is added or centred.
 */
#include "platform/ui/PopUpManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Event.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

namespace fw {

namespace {

std::shared_ptr<PopUpManager>& installed() {
    static std::shared_ptr<PopUpManager> manager;
    return manager;
}

}  // namespace

PopUpManager::PopUpManager(std::shared_ptr<DisplayObjectContainer> root) : root_(root) {
    if (!root) {
        throw std::invalid_argument("The pop-up manager needs a root container");
    }
}

PopUpManager::~PopUpManager() {
    // The listeners capture this, so they must come off pop-ups that may outlive the manager; the
    // pop-ups themselves stay where they are.
    for (Entry& e : entries_) {
        e.popUp->removeEventListenersOf(this);
    }
}

PopUpManager& PopUpManager::instance() {
    if (!installed()) {
        throw std::logic_error("No pop-up manager is installed");
    }
    return *installed();
}

bool PopUpManager::hasInstance() {
    return installed() != nullptr;
}

void PopUpManager::setInstance(std::shared_ptr<PopUpManager> manager) {
    installed() = std::move(manager);
}

std::shared_ptr<DisplayObjectContainer> PopUpManager::lockRoot() const {
    std::shared_ptr<DisplayObjectContainer> root = root_.lock();
    if (!root) {
        throw std::logic_error("The pop-up manager's root is gone");
    }
    return root;
}

Rectangle PopUpManager::area() const {
    std::shared_ptr<DisplayObjectContainer> root = lockRoot();
    if (Stage* stage = root->stage()) {
        Rectangle r(0.0, 0.0, stage->stageWidth(), stage->stageHeight());
        if (root.get() == stage) {
            return r;
        }
        // Stage corners are brought into the root's own coordinates, where pop-ups are placed: an
        // 800 by 600 stage under a root scaled by 2 becomes 400 by 300.
        Point topLeft = root->globalToLocal({0.0, 0.0});
        Point bottomRight = root->globalToLocal({r.width, r.height});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    return root->getBounds(root.get());
}

std::shared_ptr<DisplayObject> PopUpManager::defaultOverlay() const {
    Rectangle r = area();
    // The floor of 1 covers an empty area, such as that of a root with neither stage nor content.
    auto veil = std::make_shared<Quad>(std::max(1.0, r.width), std::max(1.0, r.height), 0x000000);
    veil->setPosition(r.x, r.y);
    veil->setAlpha(0.0);
    return veil;
}

void PopUpManager::setOverlayFactory(OverlayFactory factory) {
    overlayFactory_ = std::move(factory);
}

void PopUpManager::addPopUp(const std::shared_ptr<DisplayObject>& popUp, bool isModal, bool isCentered,
                            OverlayFactory customOverlayFactory) {
    if (!popUp) {
        throw std::invalid_argument("A pop-up cannot be null");
    }
    std::shared_ptr<DisplayObjectContainer> root = lockRoot();
    // Adding a pop-up again takes it out first, undisposed, so it has a single entry, gets a fresh
    // overlay if modal and moves to the top.
    if (isPopUp(popUp.get())) {
        removePopUp(popUp.get(), false);
    }
    Entry entry{popUp, nullptr};
    if (isModal) {
        // The call's own factory wins over the manager's, and the default covers both no factory
        // and one that returns null. A modal pop-up therefore has an overlay, which isModal relies
        // on.
        const OverlayFactory& factory = customOverlayFactory ? customOverlayFactory : overlayFactory_;
        entry.overlay = factory ? factory() : defaultOverlay();
        if (!entry.overlay) {
            entry.overlay = defaultOverlay();
        }
        root->addChild(entry.overlay);
    }
    entries_.push_back(entry);
    root->addChild(popUp);
    // Taken off its parent by other means: the veil goes too.
    popUp->addEventListener(Event::REMOVED, ListenerKey(this, "popUpRemoved"),
                            [this, p = popUp.get()](Event& e) {
                                // An event whose target is something inside the pop-up must not
                                // end the pop-up's own entry.
                                if (e.target() == p) {
                                    forget(p);
                                }
                            });
    // Centring comes after addChild because centerPopUp does nothing without a parent.
    if (isCentered) {
        centerPopUp(popUp.get());
    }
}

std::shared_ptr<DisplayObject> PopUpManager::forget(const DisplayObject* popUp) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [popUp](const Entry& e) { return e.popUp.get() == popUp; });
    if (it == entries_.end()) {
        return nullptr;
    }
    // The copy keeps pop-up and overlay alive once the entry is erased. Erasing and unlistening
    // come before any removal from the display, so the REMOVED event that follows does not run
    // this a second time.
    Entry entry = *it;
    entries_.erase(it);
    entry.popUp->removeEventListener(Event::REMOVED, ListenerKey(this, "popUpRemoved"));
    if (entry.overlay) {
        entry.overlay->removeFromParent(true);
    }
    return entry.popUp;
}

bool PopUpManager::removePopUp(DisplayObject* popUp, bool dispose) {
    std::shared_ptr<DisplayObject> p = forget(popUp);
    if (!p) {
        return false;
    }
    p->removeFromParent(dispose);
    return true;
}

void PopUpManager::removeAllPopUps(bool dispose) {
    // Works from the top down and looks at the stack afresh each time, so a listener may remove
    // other pop-ups meanwhile.
    while (!entries_.empty()) {
        std::shared_ptr<DisplayObject> p = entries_.back().popUp;
        removePopUp(p.get(), dispose);
    }
}

bool PopUpManager::isPopUp(const DisplayObject* popUp) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [popUp](const Entry& e) { return e.popUp.get() == popUp; });
}

bool PopUpManager::isTopLevelPopUp(const DisplayObject* popUp) const {
    return !entries_.empty() && entries_.back().popUp.get() == popUp;
}

bool PopUpManager::isModal(const DisplayObject* popUp) const {
    return overlayOf(popUp) != nullptr;
}

DisplayObject* PopUpManager::overlayOf(const DisplayObject* popUp) const {
    for (const Entry& e : entries_) {
        if (e.popUp.get() == popUp) {
            return e.overlay.get();
        }
    }
    return nullptr;
}

void PopUpManager::centerPopUp(DisplayObject* popUp) {
    if (popUp == nullptr || popUp->parent() == nullptr) {
        return;
    }
    Rectangle r = area();
    Rectangle b = popUp->getBounds(popUp->parent());
    // Shifts by the distance between wanted and current bounds, so an origin away from the top
    // left corner does no harm. In an area 800 wide starting at 0, a pop-up at x 150 with bounds
    // 200 wide from 50 should start at 300, so x becomes 400.
    popUp->setX(popUp->x() + (r.x + (r.width - b.width) / 2.0 - b.x));
    popUp->setY(popUp->y() + (r.y + (r.height - b.height) / 2.0 - b.y));
}

}  // namespace fw
