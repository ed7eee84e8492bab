/*
 * Builds a fixed-size panel on top of the base popup and adds a picture and a close button to it.
 * `create()` is the way in: it constructs the popup, has the base build its parts, then restyles
 * them and adds its own. The main button's callback goes to the base class, while the close
 * callback stays here, so the two ways out remain separate. `dispose()` undoes what this class
 * added before the base cleans up.
 */
#include "orvid/services/facebook/FacebookPermissionPopup.h"

#include "Constants.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "ui/PopUpBackKey.h"
#include "ui/PopupParts.h"
#include "utils/Assets.h"

namespace zindo::orvid {

namespace {
std::shared_ptr<fw::Texture> texture(const char* name) {
    const auto& assets = Assets::assets();
    return assets ? assets->getTexture(name) : nullptr;
}
}  // namespace

FacebookPermissionPopup::FacebookPermissionPopup(std::string title, std::string description,
                                                 std::optional<std::string> btnLbl, Callback btnCallback,
                                                 Callback closeCallback)
    : BasePopup(std::move(title), std::move(description), btnLbl.value_or(""), std::move(btnCallback),
                texture("bg_popup"), btnLbl ? texture("btn_facebook_login") : nullptr),
      closeCallback_(std::move(closeCallback)) {
    setName("FacebookPermissionPopup");
}

std::shared_ptr<FacebookPermissionPopup> FacebookPermissionPopup::create(std::string title,
                                                                         std::string description,
                                                                         std::optional<std::string> btnLbl,
                                                                         Callback btnCallback,
                                                                         Callback closeCallback) {
    auto popup =
        std::make_shared<FacebookPermissionPopup>(std::move(title), std::move(description), std::move(btnLbl),
                                                  std::move(btnCallback), std::move(closeCallback));
    // Both calls come after construction, when virtual calls reach this class's overrides such as
    // `setBgSize()`. `decorate()` has to be second, as it measures and restyles parts that must
    // already exist.
    popup->build();
    popup->decorate();
    return popup;
}

void FacebookPermissionPopup::setBgSize() {
    bgPopup_->setWidth(300);
    bgPopup_->setHeight(200);
}

void FacebookPermissionPopup::decorate() {
    const double bgW = bgPopup_->width();
    if (titleTF_) {
        titleTF_->setFontName(Constants::FONT_SMALL_TITLE);
        titleTF_->setColor(0xFFFFFF);
    }
    if (descriptionTF_) {
        descriptionTF_->setFontName(Constants::FONT_REGULAR);
    }
    if (button_) {
        button_->setY(button_->y() + 15);
        button_->setFontName(Constants::FONT_REGULAR);
        button_->setFontColor(0xFFFFFF);
        button_->setFontSize(13);
        button_->labelField().setWordWrap(true);
        button_->labelField().setAutoScale(true);
        // The label box starts 54 in and leaves 40 free on the right, 8 above and 16 below: a
        // button of 200 by 50 gets a box of 106 by 26.
        button_->setLabelBox(fw::Rectangle(54, 8, button_->width() - 94, button_->height() - 24));
    }
    if (auto picture = texture("bg_popup_facebook")) {
        auto image = std::make_shared<fw::Image>(picture);
        image->setName("bg_popup_facebook");
        // The scale is set before the width is read, so centring uses the size shown: a picture
        // 200 wide shrinks to 100 and sits at x = 100 on the 300 wide panel.
        image->setScale(0.5);
        image->setX((bgW - image->width()) / 2);
        image->setY(0);
        image->setTouchable(false);
        // Inserted directly above the background, so it stays beneath whatever already lies over
        // that background.
        addChildAt(image, getChildIndex(bgPopup_.get()) + 1);
    }
    auto close = texture("btn_close");
    closeButton_ = close ? std::make_shared<fw::Button>(close, "")
                         : std::make_shared<fw::Button>(fw::Texture::fromColor(40, 40, 0xFF444444), "");
    closeButton_->setName("closeButton");
    closeButton_->setWidth(40);
    closeButton_->setHeight(40);
    // On the 300 wide panel this gives x = 251, so the button ends at 291 and leaves a margin of
    // 9.
    closeButton_->setX(bgW - 40 - 9);
    closeButton_->setY(0);
    closeButton_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "close"),
                                   [this](fw::Event&) { closeTriggered(); });
    addChild(closeButton_);
}

bool FacebookPermissionPopup::closeOnBackKey() {
    return PopUpBackKey::press(closeButton_.get());
}

void FacebookPermissionPopup::closeTriggered() {
    PopupParts::closeThenCall(*this, closeCallback_);
}

void FacebookPermissionPopup::updateDescription(const std::string& text) {
    if (descriptionTF_) {
        descriptionTF_->setText(text);
    }
}

void FacebookPermissionPopup::dispose() {
    if (closeButton_) {
        // The listener captured a plain `this`, so it is removed before the popup goes. Emptying
        // the pointer lets a repeated call skip this block.
        closeButton_->removeEventListenersOf(this);
        closeButton_->removeFromParent(true);
        closeButton_.reset();
    }
    // Drops whatever the callback had captured.
    closeCallback_ = {};
    BasePopup::dispose();
}

}  // namespace zindo::orvid
