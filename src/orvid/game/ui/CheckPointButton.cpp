/*
 * Lays out the purchase panel from the background's size, with the label, the coin and the price
 * from left to right, and turns a touch into the "triggered" event. The price is a placeholder
 * until init() gives the number, and destroy() ends the reaction to touches but leaves the panel
 * where it is.
 */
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
    background_ = ShopArt::image("btn_checkpoint");
    addChild(background_);
    const double w = background_->width();
    const double h = background_->height();
    // Right of the flag drawn at the panel's left end, up to the coin.
    const double labelX = h * 0.8;
    // The label ends at 64% of the width, just before the coin at 66%. On a panel 200 wide and 50
    // high, labelX is 40 and the label is 88 wide.
    labelTF_ = std::make_shared<fw::TextField>(
        w * 0.64 - labelX, h - 12, Utils::toUpperCase(Trad::instance().trans("ACTIVATE_CHECKPOINT")),
        Constants::FONT_REGULAR, 18, 0xFFFFFF);
    labelTF_->setName("checkPointLabel");
    labelTF_->setAutoScale(true);
    labelTF_->setX(labelX);
    labelTF_->setY(6);
    labelTF_->setTouchable(false);
    addChild(labelTF_);
    coin_ = ShopArt::image("icon_coin");
    coin_->setX(w * 0.66);
    coin_->setY((h - coin_->height()) / 2);
    coin_->setTouchable(false);
    addChild(coin_);
    const double priceX = coin_->x() + coin_->width() + 4;
    // The price runs from 4 past the coin to 10 short of the right edge, and auto scale shrinks
    // longer numbers to fit.
    priceTF_ = std::make_shared<fw::TextField>(w - priceX - 10, h - 12, "xxx", Constants::FONT_REGULAR, 22,
                                               0xFFFFFF);
    priceTF_->setName("checkPointPrice");
    priceTF_->setHAlign(fw::TextField::HAlign::Left);
    priceTF_->setAutoScale(true);
    priceTF_->setX(priceX);
    priceTF_->setY(6);
    priceTF_->setTouchable(false);
    addChild(priceTF_);

    listening_ = true;
    addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "touch"), [this](fw::Event& event) {
        auto* touch = dynamic_cast<fw::TouchEvent*>(&event);
        // Moving or lifting the finger gives other phases, so one contact dispatches once.
        if (listening_ && touch != nullptr && touch->getTouch(this, fw::TouchPhase::Began) != nullptr) {
            fw::dispatch(*this, TRIGGERED);
        }
    });
}

CheckPointButton::~CheckPointButton() = default;

void CheckPointButton::init(std::int32_t price) {
    priceTF_->setText(std::to_string(price));
}

void CheckPointButton::destroy() {
    listening_ = false;
    // The key is rebuilt from the same owner and name as in the constructor; a different name
    // would leave the listener in place.
    removeEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "touch"));
}

}  // namespace zindo::orvid
