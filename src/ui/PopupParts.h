#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {
class DisplayObject;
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
