/*
 * Lays out a fixed panel from the strings of a Look and turns its two button presses into events
 * named by that Look. The owner listens for those events and decides what follows, since nothing
 * here closes the popup. Children are added from back to front: panel, rays, title frame, title,
 * picture, then the buttons. After destroy the getters return null, so the owner must not rely on
 * them any more.
 */
#include "orvid/popup/UpgradePopup.h"

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"
#include "ui/Scale9BG.h"
#include "utils/FM.h"
#include "utils/Trad.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {

UpgradePopup::UpgradePopup(Look look) : look_(std::move(look)) {
    Logs::getInstance().logEvent(look_.constructionEvent);
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);

    bg_ = ShopArt::image("bg_popup");
    bg_->setScale(0.8);
    addChild(bg_);
    // Taken after setScale, so the centring below works with the scaled panel.
    const double panelW = bg_->width();
    const double panelH = bg_->height();

    // The rays cover the panel's height, 22 in from each side.
    sunray_ = ShopArt::image("bg_sunshine");
    sunray_->setWidth(panelW - 44);
    sunray_->setHeight(panelH);
    sunray_->setX(22);
    sunray_->setY(0);
    sunray_->setTouchable(false);
    addChild(sunray_);

    titleBG_ = std::make_shared<Scale9BG>();
    titleBG_->setName("titleBg");
    titleBG_->setSize(300, 70);
    titleBG_->setX((panelW - 300) / 2);
    titleBG_->setY(5);
    addChild(titleBG_);

    // 290 by 60 inside the 300 by 70 frame leaves the margin of 5 on each side that the positions
    // below apply.
    titleTF_ =
        std::make_shared<fw::TextField>(290, 60, Trad::instance().trans(look_.titleKey), font, 40, 0x3B2A4A);
    titleTF_->setName("upgradeTitle");
    titleTF_->setHAlign(fw::TextField::HAlign::Center);
    titleTF_->setVAlign(fw::TextField::VAlign::Center);
    titleTF_->setAutoScale(true);
    titleTF_->setTouchable(false);
    titleTF_->setX(titleBG_->x() + 5);
    titleTF_->setY(titleBG_->y() + 5);
    addChild(titleTF_);

    picture_ = ShopArt::image(look_.pictureName);
    picture_->setX((panelW - picture_->width()) / 2);
    // The frame's y of 5, its height of 70 and a gap of 10 put the picture at 85.
    picture_->setY(titleBG_->y() + 70 + 10);
    picture_->setTouchable(false);
    addChild(picture_);

    shopBtn_ = std::make_shared<fw::Button>(ShopArt::texture("btn_shop"),
                                            fw::utf8ToUpper(Trad::instance().trans("SHOP")));
    shopBtn_->setName("btn_shop");
    shopBtn_->setLabelBox(fw::Rectangle(57, 12, 100, 30));
    shopBtn_->setFontName(font);
    shopBtn_->setFontSize(20);
    shopBtn_->setFontColor(0xFFFFFF);
    shopBtn_->labelField().setAutoScale(true);
    // Validated before actualWidth is read, as the button's x depends on it.
    shopBtn_->validate();
    shopBtn_->setX((panelW - shopBtn_->actualWidth()) / 2);
    shopBtn_->setY(235);
    shopBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "shop"),
                               [this](fw::Event&) { shopPressed(); });
    addChild(shopBtn_);

    closeBtn_ = std::make_shared<fw::Button>(ShopArt::texture("btn_close"));
    closeBtn_->setName("btn_close");
    closeBtn_->validate();
    closeBtn_->setX(panelW - 20);
    closeBtn_->setY(-4);
    closeBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "close"),
                                [this](fw::Event&) { closePressed(); });
    addChild(closeBtn_);
}

UpgradePopup::~UpgradePopup() = default;

void UpgradePopup::shopPressed() {
    Logs::getInstance().logEvent("Btn_Shop", {{"screen", look_.screenName}});
    // Nothing after this dispatch reads a member; keep it so, because a listener may have called
    // destroy by then.
    dispatchEventWith(look_.shopRequest);
    SoundEngine::instance().playSound("click", 0.4);
}

void UpgradePopup::closePressed() {
    dispatchEventWith(look_.closeRequest);
    SoundEngine::instance().playSound("click", 0.4);
}

// The listeners go first, while the pointers are still set; the null checks let a second call
// pass.
void UpgradePopup::destroy() {
    if (shopBtn_) {
        shopBtn_->removeEventListenersOf(this);
    }
    if (closeBtn_) {
        closeBtn_->removeEventListenersOf(this);
    }
    removeChildren();
    bg_.reset();
    sunray_.reset();
    titleBG_.reset();
    titleTF_.reset();
    picture_.reset();
    shopBtn_.reset();
    closeBtn_.reset();
}

}  // namespace zindo::orvid
