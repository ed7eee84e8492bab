/*
 * Holds the recipe for one screen, a factory and an event map, and turns it into instances on
 * request. Edits to the map do not reach screens whose listeners are already wired.
 */
#include "platform/ui/ScreenNavigatorItem.h"

#include <stdexcept>

namespace fw {

ScreenNavigatorItem::ScreenNavigatorItem(Factory factory, std::map<std::string, Action> events)
    : factory_(std::move(factory)), events_(std::move(events)) {}

// Ids and handlers share one map, so an event type has one action and the last call wins.
void ScreenNavigatorItem::setScreenIDForEvent(const std::string& type, const std::string& screenID) {
    events_[type] = screenID;
}

void ScreenNavigatorItem::setFunctionForEvent(const std::string& type, Handler handler) {
    events_[type] = std::move(handler);
}

void ScreenNavigatorItem::clearEvent(const std::string& type) {
    events_.erase(type);
}

// Both failures throw, so callers can use the result without a null check.
std::shared_ptr<DisplayObject> ScreenNavigatorItem::makeScreen() const {
    if (!factory_) {
        throw std::runtime_error("Screen navigator item has no screen factory");
    }
    std::shared_ptr<DisplayObject> screen = factory_();
    if (!screen) {
        throw std::runtime_error("Screen navigator item factory made no screen");
    }
    return screen;
}

}  // namespace fw
