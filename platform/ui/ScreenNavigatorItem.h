#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/core/Event.h"
#include "platform/display/DisplayObject.h"

namespace fw {

// How a ScreenNavigator makes one screen: a factory called for every showing (a fresh instance each
// time) and the screen's event map. Each entry maps an event type, dispatched by the screen or bubbling
// up from its children, either to the id of the screen to show next or to a handler given the event.
class ScreenNavigatorItem {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;
    using Handler = std::function<void(Event&)>;
    using Action = std::variant<std::string, Handler>;

    ScreenNavigatorItem() = default;
    explicit ScreenNavigatorItem(Factory factory, std::map<std::string, Action> events = {});

    // A screen of class T made with T's default constructor.
    template <typename T>
    static ScreenNavigatorItem of(std::map<std::string, Action> events = {}) {
        return ScreenNavigatorItem([] { return std::make_shared<T>(); }, std::move(events));
    }

    const Factory& factory() const { return factory_; }
    const std::map<std::string, Action>& events() const { return events_; }
    // Maps `type` to a screen id or a handler (replacing what it was mapped to).
    void setScreenIDForEvent(const std::string& type, const std::string& screenID);
    void setFunctionForEvent(const std::string& type, Handler handler);
    void clearEvent(const std::string& type);

    // Makes a screen; throws std::runtime_error when there is no factory or it gives nothing.
    std::shared_ptr<DisplayObject> makeScreen() const;

private:
    Factory factory_;
    std::map<std::string, Action> events_;
};

}  // namespace fw
