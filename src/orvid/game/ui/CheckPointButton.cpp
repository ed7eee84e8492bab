#include "orvid/game/ui/CheckPointButton.h"

#include <string>

#include "Constants.h"
#include "orvid/ui/ShopArt.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "utils/Trad.h"
#include "utils/Utils.h"

namespace zindo::orvid {

CheckPointButton::CheckPointButton() {
    setName("checkPointButton");
    _background = ShopArt::image("btn_checkpoint");
    addChild(_background);
    const double w = _background->width();
    const double h = _background->height();
    _labelTF = std::make_shared<fw::TextField>(
        w * 0.62, h - 12, Utils::toUpperCase(Trad::instance().trans("ACTIVATE_CHECKPOINT")),
        Constants::FONT_REGULAR, 18, 0xFFFFFF);
    _labelTF->setName("checkPointLabel");
    _labelTF->setAutoScale(true);
    _labelTF->setX(12);
    _labelTF->setY(6);
    _labelTF->setTouchable(false);
    addChild(_labelTF);
    _coin = ShopArt::image("icon_coin");
    _coin->setX(w * 0.66);
    _coin->setY((h - _coin->height()) / 2);
    _coin->setTouchable(false);
    addChild(_coin);
    const double priceX = _coin->x() + _coin->width() + 4;
    _priceTF = std::make_shared<fw::TextField>(w - priceX - 10, h - 12, "xxx", Constants::FONT_REGULAR, 22,
                                               0xFFFFFF);
    _priceTF->setName("checkPointPrice");
    _priceTF->setHAlign(fw::TextField::HAlign::Left);
    _priceTF->setAutoScale(true);
    _priceTF->setX(priceX);
    _priceTF->setY(6);
    _priceTF->setTouchable(false);
    addChild(_priceTF);

    _listening = true;
    addEventListener("touch", fw::ListenerKey(this, "touch"), [this](fw::Event& event) {
        auto* touch = dynamic_cast<fw::TouchEvent*>(&event);
        if (_listening && touch != nullptr && touch->getTouch(this, fw::TouchPhase::Began) != nullptr) {
            dispatchEventWith(TRIGGERED);
        }
    });
}

CheckPointButton::~CheckPointButton() = default;

void CheckPointButton::init(std::int32_t price) {
    _priceTF->setText(std::to_string(price));
}

void CheckPointButton::destroy() {
    _listening = false;
    removeEventListener("touch", fw::ListenerKey(this, "touch"));
}

}  // namespace zindo::orvid
