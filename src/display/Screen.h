#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/Screen.h"
#include "platform/ui/ScreenNavigatorItem.h"

namespace zindo {

// The game's screen base over the UI component set's screen: it disposes its children and itself when
// it leaves the stage, finds its children of a class, and carries its back-key handler and the list of
// elements to pause.
//
// The back key first meets the pop-ups laid over the screen: while one is shown the key is the top
// pop-up's (PopUpBackKey) and the screen's handler does not run. setBackButtonHandler hides the component
// set's setter of that name so that every screen's handler goes through this rule.
class Screen : public fw::Screen {
public:
    using Handler = fw::ScreenNavigatorItem::Handler;

    Screen();

    // A navigator item for screens of class T whose event map binds each event type to the handler that
    // follows it: (type 1, handler 1, type 2, handler 2, ...). An odd last argument is ignored.
    template <typename T, typename... Args>
    static fw::ScreenNavigatorItem createScreenNavigatorItem(Args&&... args) {
        static_assert(std::is_base_of_v<fw::DisplayObject, T>, "a screen is a display object");
        std::map<std::string, fw::ScreenNavigatorItem::Action> events;
        bindEvents(events, std::forward<Args>(args)...);
        return fw::ScreenNavigatorItem([] { return std::make_shared<T>(); }, std::move(events));
    }

    template <typename T>
    std::vector<std::shared_ptr<T>> getChildrenOfType() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& child : children()) {
            if (auto typed = std::dynamic_pointer_cast<T>(child)) {
                found.push_back(std::move(typed));
            }
        }
        return found;
    }

    const std::function<void()>& backBtnHandler() const { return backButtonHandler(); }
    void setBackBtnHandler(std::function<void()> handler) { setBackButtonHandler(std::move(handler)); }
    // None: the key does nothing on this screen (a pop-up on top still takes it).
    void setBackButtonHandler(std::function<void()> handler);
    std::vector<std::weak_ptr<fw::DisplayObject>>& pausableElements() { return pausableElements_; }

private:
    static void bindEvents(std::map<std::string, fw::ScreenNavigatorItem::Action>&) {}
    template <typename Lone>
    static void bindEvents(std::map<std::string, fw::ScreenNavigatorItem::Action>&, Lone&&) {}
    template <typename Type, typename Fn, typename... Rest>
    static void bindEvents(std::map<std::string, fw::ScreenNavigatorItem::Action>& events, Type&& type,
                           Fn&& handler, Rest&&... rest) {
        events[std::string(std::forward<Type>(type))] = Handler(std::forward<Fn>(handler));
        bindEvents(events, std::forward<Rest>(rest)...);
    }

    void onRemovedFromStage();

    std::vector<std::weak_ptr<fw::DisplayObject>> pausableElements_;
};

}  // namespace zindo
