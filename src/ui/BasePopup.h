#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "ui/IBackKeyClosable.h"

namespace fw {
class Button;
class Image;
class TextField;
class Texture;
}  // namespace fw

namespace zindo {

// The base of the modal message popups: a background, an upper-cased title, a description and at most
// one action button that closes the popup and then calls back.
//
// Made in two steps so that a subclass's setBgSize() is in force before anything is laid out against
// the background: construct, then build() (create() does both for the plain popup; a subclass's own
// factory calls build() once constructed).
class BasePopup : public fw::Sprite, public IBackKeyClosable {
public:
    using Callback = std::function<void()>;

    BasePopup(std::string title = "", std::string description = "", std::string btnLbl = "OK",
              Callback btnCallback = {}, std::shared_ptr<fw::Texture> bgTexture = nullptr,
              std::shared_ptr<fw::Texture> buttonTexture = nullptr);
    ~BasePopup() override;

    static std::shared_ptr<BasePopup> create(std::string title = "", std::string description = "",
                                             std::string btnLbl = "OK", Callback btnCallback = {},
                                             std::shared_ptr<fw::Texture> bgTexture = nullptr,
                                             std::shared_ptr<fw::Texture> buttonTexture = nullptr);

    // Lays the popup out (once).
    void build();

    fw::Image* background() const { return bgPopup_.get(); }
    fw::TextField* titleField() const { return titleTF_.get(); }
    fw::TextField* descriptionField() const { return descriptionTF_.get(); }
    fw::Button* actionButton() const { return button_.get(); }

    // Presses the action button; a popup without one stays.
    bool closeOnBackKey() override;

    void dispose() override;

protected:
    // Sizes the background; the base makes it 430 x 320.
    virtual void setBgSize();
    // Takes the popup off the pop-up manager (disposing it) and then calls back.
    virtual void actionBtnTriggered();

    std::shared_ptr<fw::Image> bgPopup_;
    std::shared_ptr<fw::TextField> titleTF_;
    std::shared_ptr<fw::TextField> descriptionTF_;
    std::shared_ptr<fw::Button> button_;
    Callback btnCallback_;

private:
    std::string title_;
    std::string description_;
    std::string btnLbl_;
    std::shared_ptr<fw::Texture> bgTexture_;
    std::shared_ptr<fw::Texture> buttonTexture_;
    bool built_ = false;
};

}  // namespace zindo
