#pragma once

#include <initializer_list>
#include <memory>
#include <string>

namespace fw {
class DisplayObject;
class List;
class PageIndicator;
}  // namespace fw

namespace zindo::story {

class GamepadButton;

// What the world select and the level select build alike around their paged list: the page indicator
// under it, which follows the list and turns it, and the back button at the bottom left.
class SelectScreenParts {
public:
    // The page dots centred 35 above the stage's bottom.
    static std::shared_ptr<fw::PageIndicator> pageIndicator(const std::string& name, int pageCount);
    // A touch on the dots clicks; choosing a dot turns the list to that page (0.25 s) unless the dots are
    // only following the list (`followingList`). The listeners go by `owner`'s key.
    static void linkIndicator(fw::PageIndicator& indicator, fw::List& list, const bool& followingList,
                              const void* owner);
    // Shows the list's page on the dots, raising `followingList` meanwhile.
    static void followList(fw::PageIndicator& indicator, fw::List& list, bool& followingList);
    // The controller's B button "btn_back", 10 from the left and 5 above the bottom.
    static std::shared_ptr<GamepadButton> backButton(const std::string& name);
    // Takes each part off the screen, disposing it, and drops `owner`'s listeners from it.
    static void dropParts(const void* owner, std::initializer_list<std::shared_ptr<fw::DisplayObject>> parts);
};

}  // namespace zindo::story
