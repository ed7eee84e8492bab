#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {
class DisplayObject;
class DisplayObjectContainer;
class TextField;
}  // namespace fw

namespace zindo {

// What the message popups of both front ends (BasePopup and the story's Popup) build alike: the title
// over the panel, the description between the title and the button, and the close that comes before the
// callback.
class PopupParts {
public:
    // The upper-cased title: 80 % of the panel's width, 30 high at size 30, centred 10 below the top,
    // shrunk to fit.
    static std::shared_ptr<fw::TextField> title(double panelWidth, const std::string& text,
                                                const std::string& face, std::uint32_t colour);
    // The description at size 18, centred in the room from 5 below the title to 5 above `bottom` (the
    // button's top, or the panel's bottom), shrunk to fit.
    static std::shared_ptr<fw::TextField> description(double panelWidth, const fw::TextField& title,
                                                      double bottom, const std::string& text,
                                                      const std::string& face, std::uint32_t colour);
    // Takes the popup off the pop-up manager (or its parent), disposing it, and only then calls back:
    // the callback is taken first and nothing of the popup is used after.
    static void closeThenCall(fw::DisplayObject& popup, std::function<void()> callback);

    // Adds the parts back to front: the panel, the button (when there is one), the description, the title.
    static void stack(fw::DisplayObjectContainer& popup, const std::shared_ptr<fw::DisplayObject>& panel,
                      const std::shared_ptr<fw::DisplayObject>& button,
                      const std::shared_ptr<fw::DisplayObject>& description,
                      const std::shared_ptr<fw::DisplayObject>& title);

    // Disposes the four parts and lets them go; the button first stops calling `owner`.
    template <typename Panel, typename ActionButton>
    static void dropAll(const void* owner, std::shared_ptr<Panel>& panel,
                        std::shared_ptr<fw::TextField>& description, std::shared_ptr<ActionButton>& button,
                        std::shared_ptr<fw::TextField>& title) {
        drop(panel);
        drop(description);
        if (button) {
            button->removeEventListenersOf(owner);
        }
        drop(button);
        drop(title);
    }

    // Takes the part off its parent, disposing it, and lets it go.
    template <typename Part>
    static void drop(std::shared_ptr<Part>& part) {
        if (part) {
            part->removeFromParent(true);
            part.reset();
        }
    }
};

}  // namespace zindo
