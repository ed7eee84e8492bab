/*
 * Builds a small panel with a line of text, a download button and a close button, and reacts to
 * the two presses. The constructor settles the address once and lays everything out; a press on
 * download checks that address and hands it to the opener, while a press on close or the back key
 * takes the popup off the screen. The opener is held as a raw pointer, so whoever passes it must
 * keep it alive as long as the popup can be pressed.
 */
#include "orvid/popup/NuboPopup.h"

#include "Constants.h"
#include "debug/Debug.h"
#include "orvid/ui/ShopArt.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "ui/PopUpBackKey.h"
#include "utils/FM.h"

namespace zindo::orvid {

NuboPopup::NuboPopup(fw::UrlOpener* opener, std::string downloadAddress)
    : opener_(opener), address_(std::move(downloadAddress)) {
    setName("NuboPopup");
    if (address_.empty()) {
        address_ = fw::Settings::instance().get(DOWNLOAD_URL_SETTING);
    }
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);

    bg_ = ShopArt::image("bg_popup");
    bg_->setScaleX(0.7);
    bg_->setScaleY(0.5);
    addChild(bg_);
    // Measured after the scaling, because the positions below are worked out from the scaled
    // panel.
    const double w = bg_->width();
    const double h = bg_->height();

    closeBtn_ = std::make_shared<fw::Button>(ShopArt::texture("btn_close"));
    closeBtn_->setName("btn_close");
    closeBtn_->setScale(0.7);
    closeBtn_->validate();
    // Three quarters of the button's width lie inside the panel and one quarter sticks out on the
    // right; the next line lifts it a quarter of its height above the top.
    closeBtn_->setX(w - closeBtn_->width() * 0.75);
    closeBtn_->setY(-closeBtn_->height() * 0.25);
    closeBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "close"),
                                [this](fw::Event&) { closePressed(); });
    addChild(closeBtn_);

    description_ = std::make_shared<fw::TextField>(w * 0.7, 40, DESCRIPTION, font, 20, 0x000000);
    description_->setName("nuboDescription");
    description_->setHAlign(fw::TextField::HAlign::Center);
    description_->setVAlign(fw::TextField::VAlign::Center);
    description_->setAutoScale(true);
    description_->setTouchable(false);
    description_->setX((w - w * 0.7) / 2);
    description_->setY(h * 0.12);
    addChild(description_);

    downloadBtn_ = std::make_shared<fw::Button>(ShopArt::texture("btn_light_green"), DOWNLOAD_LABEL);
    downloadBtn_->setName("btn_light_green");
    downloadBtn_->setLabelBox(fw::Rectangle(20, 22, 225, 60));
    downloadBtn_->setFontName(font);
    downloadBtn_->setFontSize(25);
    downloadBtn_->setFontColor(0xFFFFFF);
    downloadBtn_->labelField().setAutoScale(true);
    downloadBtn_->setScale(0.6);
    downloadBtn_->validate();
    downloadBtn_->setX((w - downloadBtn_->width()) / 2);
    // 40 is the text field's height and 10 the gap under it.
    downloadBtn_->setY(description_->y() + 40 + 10);
    downloadBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "download"),
                                   [this](fw::Event&) { downloadPressed(); });
    addChild(downloadBtn_);
}

// The listeners capture this, so they must go before the popup does, even if something else still
// holds the buttons.
NuboPopup::~NuboPopup() {
    destroy();
}

void NuboPopup::closePressed() {
    if (fw::PopUpManager::hasInstance() && fw::PopUpManager::instance().isPopUp(this)) {
        fw::PopUpManager::instance().removePopUp(this, false);
    } else {
        removeFromParent(false);
    }
}

void NuboPopup::downloadPressed() {
    // The address is handed to the system as one argument; a refused one is only traced.
    if (!opener_ || !fw::UrlOpener::isAcceptable(address_) || !opener_->open(address_)) {
        Debug::log("NuboPopup: the download page could not be opened");
    }
}

void NuboPopup::destroy() {
    if (closeBtn_) {
        closeBtn_->removeEventListenersOf(this);
    }
    if (downloadBtn_) {
        downloadBtn_->removeEventListenersOf(this);
    }
}

bool NuboPopup::closeOnBackKey() {
    return PopUpBackKey::press(closeBtn_.get());
}

}  // namespace zindo::orvid
