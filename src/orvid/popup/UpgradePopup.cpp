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

    _bg = ShopArt::image("bg_popup");
    _bg->setScale(0.8);
    addChild(_bg);
    const double panelW = _bg->width();
    const double panelH = _bg->height();

    // The rays cover the panel's height, 22 in from each side.
    _sunray = ShopArt::image("bg_sunshine");
    _sunray->setWidth(panelW - 44);
    _sunray->setHeight(panelH);
    _sunray->setX(22);
    _sunray->setY(0);
    _sunray->setTouchable(false);
    addChild(_sunray);

    _titleBG = std::make_shared<Scale9BG>();
    _titleBG->setName("titleBg");
    _titleBG->setSize(300, 70);
    _titleBG->setX((panelW - 300) / 2);
    _titleBG->setY(5);
    addChild(_titleBG);

    _titleTF =
        std::make_shared<fw::TextField>(290, 60, Trad::instance().trans(look_.titleKey), font, 40, 0x3B2A4A);
    _titleTF->setName("upgradeTitle");
    _titleTF->setHAlign(fw::TextField::HAlign::Center);
    _titleTF->setVAlign(fw::TextField::VAlign::Center);
    _titleTF->setAutoScale(true);
    _titleTF->setTouchable(false);
    _titleTF->setX(_titleBG->x() + 5);
    _titleTF->setY(_titleBG->y() + 5);
    addChild(_titleTF);

    picture_ = ShopArt::image(look_.pictureName);
    picture_->setX((panelW - picture_->width()) / 2);
    picture_->setY(_titleBG->y() + 70 + 10);
    picture_->setTouchable(false);
    addChild(picture_);

    _shopBtn = std::make_shared<fw::Button>(ShopArt::texture("btn_shop"),
                                            fw::utf8ToUpper(Trad::instance().trans("SHOP")));
    _shopBtn->setName("btn_shop");
    _shopBtn->setLabelBox(fw::Rectangle(57, 12, 100, 30));
    _shopBtn->setFontName(font);
    _shopBtn->setFontSize(20);
    _shopBtn->setFontColor(0xFFFFFF);
    _shopBtn->labelField().setAutoScale(true);
    _shopBtn->validate();
    _shopBtn->setX((panelW - _shopBtn->actualWidth()) / 2);
    _shopBtn->setY(235);
    _shopBtn->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "shop"),
                               [this](fw::Event&) { shopPressed(); });
    addChild(_shopBtn);

    _closeBtn = std::make_shared<fw::Button>(ShopArt::texture("btn_close"));
    _closeBtn->setName("btn_close");
    _closeBtn->validate();
    _closeBtn->setX(panelW - 20);
    _closeBtn->setY(-4);
    _closeBtn->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "close"),
                                [this](fw::Event&) { closePressed(); });
    addChild(_closeBtn);
}

UpgradePopup::~UpgradePopup() = default;

void UpgradePopup::shopPressed() {
    Logs::getInstance().logEvent("Btn_Shop", {{"screen", look_.screenName}});
    dispatchEventWith(look_.shopRequest);
    SoundEngine::instance().playSound("click", 0.4);
}

void UpgradePopup::closePressed() {
    dispatchEventWith(look_.closeRequest);
    SoundEngine::instance().playSound("click", 0.4);
}

void UpgradePopup::destroy() {
    if (_shopBtn) {
        _shopBtn->removeEventListenersOf(this);
    }
    if (_closeBtn) {
        _closeBtn->removeEventListenersOf(this);
    }
    removeChildren();
    _bg.reset();
    _sunray.reset();
    _titleBG.reset();
    _titleTF.reset();
    picture_.reset();
    _shopBtn.reset();
    _closeBtn.reset();
}

}  // namespace zindo::orvid
