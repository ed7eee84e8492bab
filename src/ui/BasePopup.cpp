/*
 * Builds a message popup from a background, a title, an optional button and a description, in that
 * order because later parts are measured against earlier ones. PopupParts makes the text fields,
 * stacks the parts and tears them down, so this code keeps just the choices of art, font and
 * button. A tap on the button and the back key meet in the button's "triggered" event, which leads
 * to actionBtnTriggered() and from there to the close and the callback.
 */
#include "ui/BasePopup.h"

#include "Constants.h"

#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "ui/PopUpBackKey.h"
#include "ui/PopupParts.h"
#include "utils/Assets.h"
#include "utils/FM.h"

namespace zindo {

namespace {

// The popups' bold face: the bold cut of the regular device-font stand-in, or, for the languages written
// with a CJK device font, that font (the stand-in has no CJK glyphs).
std::string popupFace() {
    const std::string language = FM::instance().getLanguage();
    const std::string face = FM::instance().getFont(Constants::FONT_REGULAR);
    // A device-font language whose face still resolves to "Verdana" falls through to the bold cut,
    // like the other languages.
    if (FM::usesDeviceFont(language) && face != "Verdana") {
        return face;
    }
    return "Verdana-Bold";
}

}  // namespace

BasePopup::BasePopup(std::string title, std::string description, std::string btnLbl, Callback callback,
                     std::shared_ptr<fw::Texture> bgTexture, std::shared_ptr<fw::Texture> buttonTexture)
    : btnCallback_(std::move(callback)),
      title_(std::move(title)),
      description_(std::move(description)),
      btnLbl_(std::move(btnLbl)),
      bgTexture_(std::move(bgTexture)),
      buttonTexture_(std::move(buttonTexture)) {}

BasePopup::~BasePopup() = default;

std::shared_ptr<BasePopup> BasePopup::create(std::string title, std::string description, std::string btnLbl,
                                             Callback callback, std::shared_ptr<fw::Texture> bgTexture,
                                             std::shared_ptr<fw::Texture> buttonTexture) {
    auto popup =
        std::make_shared<BasePopup>(std::move(title), std::move(description), std::move(btnLbl),
                                    std::move(callback), std::move(bgTexture), std::move(buttonTexture));
    // Called after the constructor because virtual calls made inside a constructor don't reach a
    // subclass's setBgSize().
    popup->build();
    return popup;
}

// Runs inside build() when the background exists but the title, description and button are still
// null, so an override may touch bgPopup_ alone.
void BasePopup::setBgSize() {
    bgPopup_->setWidth(430);
    bgPopup_->setHeight(320);
}

void BasePopup::build() {
    // A second call would stack a duplicate set of parts. The flag isn't cleared by dispose(), so
    // a disposed popup can't be built again.
    if (built_) {
        return;
    }
    built_ = true;
    // Background choice falls from the caller's texture to the shared "black_pixel", then to a
    // generated opaque black one, so the image has a texture even with no assets loaded.
    auto bgTexture = bgTexture_;
    if (!bgTexture && Assets::assets()) {
        bgTexture = Assets::assets()->getTexture("black_pixel");
    }
    if (!bgTexture) {
        bgTexture = fw::Texture::fromColor(4, 4, 0xFF000000);
    }
    bgPopup_ = std::make_shared<fw::Image>(bgTexture);
    bgPopup_->setName("bgPopup");
    bgPopup_->setX(0);
    bgPopup_->setY(0);
    setBgSize();
    // Read after setBgSize(), so the layout below follows a subclass's size.
    const double bgW = bgPopup_->width();
    const double bgH = bgPopup_->height();

    titleTF_ = PopupParts::title(bgW, title_, popupFace(), 0x000000);

    // The texture decides whether there is a button, not the label: with the default label "OK"
    // and no texture, the popup has none and the back key leaves it open.
    if (buttonTexture_) {
        button_ = std::make_shared<fw::Button>(buttonTexture_, fw::utf8ToUpper(btnLbl_));
        button_->setName("actionButton");
        button_->setFontSize(19);
        button_->setFontColor(0x000000);
        // Validated once label and font are set, because the placement below reads the button's
        // size. On the 430 x 320 background a 130 x 50 button lands at x = (430 - 130) / 2 = 150
        // and y = 320 - 50 = 270, flush with the bottom edge.
        button_->validate();
        button_->setX((bgW - button_->width()) / 2);
        button_->setY(bgH - button_->height());
        // The key carries `this` as owner, which is how dropAll() finds and removes the listener
        // before the captured pointer goes stale.
        button_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "actionBtnTriggered"),
                                  [this](fw::Event&) { actionBtnTriggered(); });
    }

    descriptionTF_ = PopupParts::description(bgW, *titleTF_, button_ ? button_->y() : bgH, description_,
                                             popupFace(), 0x000000);

    PopupParts::stack(*this, bgPopup_, button_, descriptionTF_, titleTF_);
}

void BasePopup::actionBtnTriggered() {
    // The callback goes by value, so the copy survives dispose() emptying btnCallback_ during the
    // close.
    PopupParts::closeThenCall(*this, btnCallback_);
}

bool BasePopup::closeOnBackKey() {
    return PopUpBackKey::press(button_.get());
}

void BasePopup::dispose() {
    PopupParts::dropAll(this, bgPopup_, descriptionTF_, button_, titleTF_);
    // Releases whatever the callback captured, even if the popup object itself is still held
    // somewhere.
    btnCallback_ = {};
    fw::Sprite::dispose();
}

}  // namespace zindo
