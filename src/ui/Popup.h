#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "ui/IBackKeyClosable.h"

namespace fw {
class Scale9Image;
class TextField;
}  // namespace fw

namespace zindo::story {

class Button;

// The base of the story mode's modal message popups: a nine-slice panel of the texture "popup", an
// upper-cased title, a description and at most one action button (a story Button) that closes the
// popup and then calls back. Laid over the screen through the pop-up manager.
//
// Made in two steps so that a subclass's setBgSize() is in force before anything is laid out against
// the panel: construct, then build() (create() does both for the plain popup).
class Popup : public fw::Sprite, public IBackKeyClosable {
public:
    using Callback = std::function<void()>;

    // No action button when `btnLbl` is empty.
    explicit Popup(std::string title = "", std::string description = "", std::string btnLbl = "OK",
                   Callback btnCallback = {});
    ~Popup() override;

    static std::shared_ptr<Popup> create(std::string title = "", std::string description = "",
                                         std::string btnLbl = "OK", Callback btnCallback = {});
    void build();

    fw::Scale9Image* panel() const { return bgPopup_.get(); }
    fw::TextField* titleField() const { return titleTF_.get(); }
    fw::TextField* descriptionField() const { return descriptionTF_.get(); }
    Button* actionButton() const { return button_.get(); }

    // Presses the action button; a popup without one stays.
    bool closeOnBackKey() override;

    void dispose() override;

protected:
    // Sizes the panel; 250 x 180 here.
    virtual void setBgSize();
    // Takes the popup off the pop-up manager (disposing it) and then calls back.
    virtual void actionBtnTriggered();

    std::shared_ptr<fw::Scale9Image> bgPopup_;
    std::shared_ptr<fw::TextField> titleTF_;
    std::shared_ptr<fw::TextField> descriptionTF_;
    std::shared_ptr<Button> button_;
    Callback btnCallback_;

private:
    std::string title_;
    std::string description_;
    std::string btnLbl_;
    bool built_ = false;
};

}  // namespace zindo::story
