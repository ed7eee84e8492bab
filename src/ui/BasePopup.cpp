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
#include "utils/Assets.h"
#include "utils/FM.h"

namespace zindo {

namespace {

// The popups' bold face: the bold cut of the regular device-font stand-in, or, for the languages written
// with a CJK device font, that font (the stand-in has no CJK glyphs).
std::string popupFace() {
    const std::string language = FM::instance().getLanguage();
    const std::string face = FM::instance().getFont(Constants::FONT_REGULAR);
    if (FM::usesDeviceFont(language) && face != "Verdana") {
        return face;
    }
    return "Verdana-Bold";
}

}  // namespace

BasePopup::BasePopup(std::string title, std::string description, std::string btnLbl, Callback callback,
                     std::shared_ptr<fw::Texture> bgTexture, std::shared_ptr<fw::Texture> buttonTexture)
    : btnCallback(std::move(callback)),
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
    popup->build();
    return popup;
}

void BasePopup::setBgSize() {
    bgPopup->setWidth(430);
    bgPopup->setHeight(320);
}

void BasePopup::build() {
    if (built_) {
        return;
    }
    built_ = true;
    auto bgTexture = bgTexture_;
    if (!bgTexture && Assets::assets()) {
        bgTexture = Assets::assets()->getTexture("black_pixel");
    }
    if (!bgTexture) {
        bgTexture = fw::Texture::fromColor(4, 4, 0xFF000000);
    }
    bgPopup = std::make_shared<fw::Image>(bgTexture);
    bgPopup->setName("bgPopup");
    bgPopup->setX(0);
    bgPopup->setY(0);
    setBgSize();
    const double bgW = bgPopup->width();
    const double bgH = bgPopup->height();

    titleTF_ =
        std::make_shared<fw::TextField>(bgW * 0.8, 30, fw::utf8ToUpper(title_), popupFace(), 30, 0x000000);
    titleTF_->setName("titleTF");
    titleTF_->setHAlign(fw::TextField::HAlign::Center);
    titleTF_->setVAlign(fw::TextField::VAlign::Top);
    titleTF_->setAutoScale(true);
    titleTF_->setTouchable(false);
    titleTF_->setX((bgW - titleTF_->boxWidth()) / 2);
    titleTF_->setY(10);

    if (buttonTexture_) {
        button = std::make_shared<fw::Button>(buttonTexture_, fw::utf8ToUpper(btnLbl_));
        button->setName("actionButton");
        button->setFontSize(19);
        button->setFontColor(0x000000);
        button->validate();
        button->setX((bgW - button->width()) / 2);
        button->setY(bgH - button->height());
        button->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "actionBtnTriggered"),
                                 [this](fw::Event&) { actionBtnTriggered(); });
    }

    const double titleBottom = titleTF_->y() + titleTF_->boxHeight();
    const double bottom = button ? button->y() : bgH;
    descriptionTF = std::make_shared<fw::TextField>(bgW * 0.8, bottom - (titleBottom + 10), description_,
                                                    popupFace(), 18, 0x000000);
    descriptionTF->setName("descriptionTF");
    descriptionTF->setHAlign(fw::TextField::HAlign::Center);
    descriptionTF->setVAlign(fw::TextField::VAlign::Center);
    descriptionTF->setAutoScale(true);
    descriptionTF->setTouchable(false);
    descriptionTF->setX((bgW - descriptionTF->boxWidth()) / 2);
    descriptionTF->setY(titleBottom + 5);

    addChild(bgPopup);
    if (button) {
        addChild(button);
    }
    addChild(descriptionTF);
    addChild(titleTF_);
}

void BasePopup::actionBtnTriggered() {
    // Take what is needed first: removing the popup disposes it, and nothing of it is used after.
    auto callback = btnCallback;
    auto keep = shared_from_this();
    if (fw::PopUpManager::hasInstance() && fw::PopUpManager::instance().isPopUp(this)) {
        fw::PopUpManager::instance().removePopUp(this, true);
    } else {
        removeFromParent(true);
    }
    keep.reset();
    if (callback) {
        callback();
    }
}

void BasePopup::dispose() {
    if (bgPopup) {
        bgPopup->removeFromParent(true);
        bgPopup.reset();
    }
    if (descriptionTF) {
        descriptionTF->removeFromParent(true);
        descriptionTF.reset();
    }
    if (button) {
        button->removeEventListenersOf(this);
        button->removeFromParent(true);
        button.reset();
    }
    if (titleTF_) {
        titleTF_->removeFromParent(true);
        titleTF_.reset();
    }
    btnCallback = {};
    fw::Sprite::dispose();
}

}  // namespace zindo
