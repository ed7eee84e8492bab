/*
 * Fills a reusable shop card from its row, runs the wait countdown on its button, and turns an
 * accepted press into a BUY event. initialize makes the lasting parts; commitData resets what
 * belonged to the former row, shows the new one and ends in either showLabel or startCountdown;
 * layoutChildren places everything. Two frame listeners work side by side: one adds up how long
 * the row has been shown, and the other is attached only during a countdown and hands over to
 * showLabel at its end.
 */
#include "orvid/popups/shop/ShopItem.h"

#include <any>

#include "Constants.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ShopProduct.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Button.h"
#include "ui/Scale9BG.h"
#include "utils/FM.h"
#include "utils/NumberFormatter.h"
#include "utils/Trad.h"

namespace zindo::orvid {

namespace {

constexpr std::uint32_t kTitleColor = 0x3B2A4A;
// Both boxes start at the same point, but the coin version is 70 wide instead of 90, which leaves
// 20 on the right for the coin image.
const fw::Rectangle kWideLabel(13, 9, 90, 27);
const fw::Rectangle kCoinLabel(13, 9, 70, 28);

}  // namespace

ShopItem::ShopItem(ZindoDataManager& store) : store_(store) {}

ShopItem::~ShopItem() = default;

void ShopItem::initialize() {
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);
    background_ = std::make_shared<Scale9BG>();
    background_->setName("cardBackground");
    background_->setSize(TYPICAL_WIDTH, 242);
    background_->setY(10);
    addChild(background_);

    ribbon_ = std::make_shared<fw::Sprite>();
    auto ribbonImage = ShopArt::image("store_banner_green");
    ribbonImage->setTouchable(false);
    ribbon_->addChild(ribbonImage);
    ribbonText_ = std::make_shared<fw::TextField>(ribbonImage->width() - 16, ribbonImage->height() - 10, "",
                                                  font, 16, 0xFFFFFF);
    ribbonText_->setName("ribbonText");
    ribbonText_->setX(8);
    ribbonText_->setY(3);
    ribbonText_->setHAlign(fw::TextField::HAlign::Center);
    ribbonText_->setVAlign(fw::TextField::VAlign::Center);
    ribbonText_->setAutoScale(true);
    ribbonText_->setTouchable(false);
    ribbon_->addChild(ribbonText_);
    ribbon_->setTouchable(false);
    addChild(ribbon_);

    title_ = std::make_shared<fw::TextField>(130, 60, "", font, 20, kTitleColor);
    title_->setName("cardTitle");
    title_->setHAlign(fw::TextField::HAlign::Center);
    title_->setVAlign(fw::TextField::VAlign::Center);
    title_->setAutoScale(true);
    title_->setTouchable(false);
    addChild(title_);

    button_ = std::make_shared<fw::Button>(ShopArt::texture("btn_green"));
    button_->setName("buyButton");
    button_->setFontSize(20);
    button_->setFontColor(0xFFFFFF);
    button_->labelField().setAutoScale(true);
    button_->addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "pressStart"),
                              [this](fw::Event& e) {
                                  const auto* touch = fw::TouchEvent::from(e);
                                  // Each new touch decides afresh. One that begins 0.3 s after the
                                  // row appeared leaves the press unarmed, even if the finger
                                  // lifts at 0.8 s.
                                  if (touch && touch->getTouch(button_.get(), fw::TouchPhase::Began)) {
                                      pressArmed_ = shownFor_ >= PRESS_SETTLE;
                                  }
                              });
    button_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "buy"), [this](fw::Event& e) {
        // The button's own event stops here, so parents of the card hear only BUY.
        e.stopPropagation();
        // The armed state is used up by this press, so the next one needs a new touch to arm it.
        const bool armed = pressArmed_;
        pressArmed_ = false;
        if (!armed) {
            return;  // the touch began before this row had settled on the card
        }
        if (!productID_.empty()) {
            fw::dispatch(*this, BUY, productID_);
        }
    });
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "settle"), [this](fw::Event& e) {
        // The pointer form of any_cast gives null when the event holds no double, so such a frame
        // adds no time instead of throwing.
        if (const auto* seconds = std::any_cast<double>(&e.data())) {
            shownFor_ += *seconds;
        }
    });
    addChild(button_);

    coin_ = ShopArt::image("icon_coin");
    coin_->setTouchable(false);
    addChild(coin_);
}

void ShopItem::commitData() {
    const auto row = data().as<ShopProduct>();
    // The card may have been counting for another row. Without this stop, the old frame listener
    // would go on and overwrite the new row's label.
    stopCountdown();
    shownFor_ = 0;
    pressArmed_ = false;
    if (!row) {
        // With an empty id the trigger handler sends nothing, which backs up the disabled button
        // on a card without a row.
        productID_.clear();
        price_.clear();
        timedRow_ = false;
        title_->setText("");
        ribbon_->setVisible(false);
        coin_->setVisible(false);
        if (icon_) {
            icon_->setVisible(false);
        }
        button_->setLabel("");
        button_->setIsEnabled(false);
        return;
    }
    const Trad& trad = Trad::instance();
    productID_ = row->productID;
    title_->setText(fw::utf8ToUpper(trad.trans(row->title)));
    if (row->banner.empty()) {
        ribbon_->setVisible(false);
    } else {
        ribbon_->setVisible(true);
        ribbonText_->setText(fw::utf8ToUpper(trad.trans(row->banner)));
    }

    button_->setLabelBox(row->coins ? kCoinLabel : kWideLabel);
    coin_->setVisible(row->coins);

    auto texture = ShopArt::texture(row->icon);
    // The image is created with the first row, when a texture is known, and reused afterwards.
    // readjustSize is needed because the next texture may have other dimensions.
    if (!icon_) {
        icon_ = std::make_shared<fw::Image>(texture);
        icon_->setTouchable(false);
        addChildAt(icon_, getChildIndex(title_.get()) + 1);
    } else {
        icon_->setTexture(texture);
        icon_->readjustSize();
        icon_->setVisible(true);
    }
    icon_->setName(row->icon);
    price_ = row->price;

    // This stays true after the wait has run out: it marks a row that has a timer, not one that is
    // waiting now. showLabel relies on it, so it is set before either ending below.
    timedRow_ = row->lastFreeCoinsTime.has_value() || row->lastFreeVideoTime.has_value();
    setButtonFont(timedRow_);
    const std::int64_t now = store_.now();
    // Both waits are tested against the same moment. A running free-coins wait wins, and the video
    // wait is looked at only when there is none.
    if (row->lastFreeCoinsTime &&
        ShopManager::remainingWait(*row->lastFreeCoinsTime, now, ShopManager::FREE_COINS_TIME) > 0) {
        lastFreeCoinsTime_ = *row->lastFreeCoinsTime;
        startCountdown(Wait::FreeCoins);
    } else if (row->lastFreeVideoTime &&
               ShopManager::remainingWait(*row->lastFreeVideoTime, now, ShopManager::VIDEO_COINS_TIME) > 0) {
        lastFreeVideoTime_ = *row->lastFreeVideoTime;
        startCountdown(Wait::Video);
    } else {
        showLabel();
    }
}

void ShopItem::setButtonFont(bool timedRow) {
    button_->setFontName(timedRow ? FM::instance().getFont(Constants::FONT_REGULAR) : "Arial");
}

// For a timed row price_ is a translation key; for other rows it is shown as it stands, apart from
// the upper case.
void ShopItem::showLabel() {
    const std::string label = timedRow_ ? Trad::instance().trans(price_) : price_;
    button_->setLabel(fw::utf8ToUpper(label));
    button_->setIsEnabled(true);
}

// Works the time out from the store's clock on each call instead of counting frames, so slow or
// skipped frames cannot make the countdown drift.
std::int64_t ShopItem::remaining() const {
    if (!counting_) {
        return 0;
    }
    if (*counting_ == Wait::FreeCoins) {
        return ShopManager::remainingWait(lastFreeCoinsTime_, store_.now(), ShopManager::FREE_COINS_TIME);
    }
    return ShopManager::remainingWait(lastFreeVideoTime_, store_.now(), ShopManager::VIDEO_COINS_TIME);
}

void ShopItem::startCountdown(Wait wait) {
    // This must be set before remaining() is called below, which would otherwise return 0 for the
    // first label.
    counting_ = wait;
    button_->setIsEnabled(false);
    button_->setLabel(NumberFormatter::beautifyTime2(static_cast<double>(remaining())));
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "countdown"),
                     [this](fw::Event&) { onFrame(); });
}

void ShopItem::stopCountdown() {
    counting_.reset();
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "countdown"));
}

// Rewrites the label on each frame while time is left. At zero it detaches itself and enables the
// button, without waiting for the list to be reloaded.
void ShopItem::onFrame() {
    if (!counting_) {
        return;
    }
    const std::int64_t left = remaining();
    if (left > 0) {
        button_->setLabel(NumberFormatter::beautifyTime2(static_cast<double>(left)));
        return;
    }
    stopCountdown();
    showLabel();
}

void ShopItem::layoutChildren() {
    const double w = TYPICAL_WIDTH;
    ribbon_->setX((w - ribbon_->width()) / 2);
    ribbon_->setY(0);
    title_->setX((w - title_->boxWidth()) / 2);
    title_->setY(32);
    if (icon_) {
        icon_->setX((w - icon_->width()) / 2);
        icon_->setY(96);
    }
    // The button's actual size is read next, so it must be up to date by then. With a height of 50
    // its top is at 241 - 50 - 6 = 185, which leaves 6 below it.
    button_->validate();
    const double bw = button_->actualWidth();
    const double bh = button_->actualHeight();
    button_->setX((w - bw) / 2);
    button_->setY(TYPICAL_HEIGHT - bh - 6);
    // The coin ends 10 short of the button's right edge. It is centred in the height less 3, so a
    // coin 20 high on a button 50 high sits (47 - 20) / 2 = 13.5 below its top.
    coin_->setX(button_->x() + bw - coin_->width() - 10);
    coin_->setY(button_->y() + (bh - 3 - coin_->height()) / 2);
}

void ShopItem::dispose() {
    // Detaches the countdown before the base class takes the card apart, so no later frame reaches
    // onFrame.
    stopCountdown();
    AItemRenderer::dispose();
}

}  // namespace zindo::orvid
