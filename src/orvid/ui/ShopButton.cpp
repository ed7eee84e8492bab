/*
 * Puts a small badge on a button and keeps it in step with the shop's two waiting times. The
 * constructor settles the clock, sizes the button, builds the badge from a picture and a text,
 * applies the rule once and then starts the repeating call that applies it again. The badge parts
 * and the timer handle live until dispose(), after which updates do nothing.
 */
#include "orvid/ui/ShopButton.h"

#include <stdexcept>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "utils/FM.h"

namespace zindo::orvid {

// The slot is a function-local static, created on first use, so setTimerClock() works even when
// called during the start-up of other statics.
std::weak_ptr<fw::Juggler>& ShopButton::installedClock() {
    static std::weak_ptr<fw::Juggler> clock;
    return clock;
}

void ShopButton::setTimerClock(std::weak_ptr<fw::Juggler> clock) {
    installedClock() = std::move(clock);
}

ShopButton::ShopButton(std::shared_ptr<fw::Texture> upState, const std::string& text,
                       std::shared_ptr<fw::Texture> downState, ZindoDataManager* store,
                       std::shared_ptr<fw::Juggler> clock)
    : fw::Button(std::move(upState), text, std::move(downState)), store_(store) {
    if (!store_) {
        Main::dataManager();  // throws while there is no progress store
    }
    // A clock passed in wins over the installed one. The installed clock is held weakly, so lock()
    // gives null once it has been destroyed, and construction then ends in the throw below.
    if (!clock) {
        clock = installedClock().lock();
    }
    if (!clock) {
        throw std::logic_error("ShopButton needs the clock of its timer (ShopButton::setTimerClock)");
    }
    // The badge's place is derived from the width, so validation comes before the width is read.
    // At a width of 100 both 20-wide badge parts start at x 80.
    validate();
    const double right = actualWidth();
    notificationBg_ = std::make_shared<fw::Image>(ShopArt::texture("notification"));
    notificationBg_->setName("notification");
    notificationBg_->setWidth(20);
    notificationBg_->setHeight(20);
    notificationBg_->setX(right - 20);
    notificationBg_->setY(5);
    notificationBg_->setTouchable(false);
    addChild(notificationBg_);

    alertTF_ = std::make_shared<fw::TextField>(20, 20, "1", FM::instance().getFont(Constants::FONT_REGULAR),
                                               12, 0xFFFFFF);
    alertTF_->setName("notificationText");
    alertTF_->setHAlign(fw::TextField::HAlign::Center);
    alertTF_->setVAlign(fw::TextField::VAlign::Center);
    alertTF_->setX(right - 20);
    alertTF_->setY(5);
    alertTF_->setTouchable(false);
    addChild(alertTF_);

    updateBadge();
    // The callback holds a bare this, so the call must not outlive the button: dispose() and the
    // destructor both cancel it.
    timer_ = clock->repeatCall([this] { updateBadge(); }, TIMER_INTERVAL, 0);
}

ShopButton::~ShopButton() {
    timer_.cancel();
}

void ShopButton::updateBadge() {
    // Main's store is looked up at every tick: it may go before the button.
    if (!notificationBg_ || (!store_ && !Main::hasDataManager())) {
        return;
    }
    const ZindoDataManager& store = store_ ? *store_ : Main::dataManager();
    // The shop's own rule: the badge shows exactly while a card would take a press.
    const bool shown = ShopManager::freeCoinsWait(store) == 0 || ShopManager::videoWait(store) == 0;
    notificationBg_->setVisible(shown);
    alertTF_->setVisible(shown);
}

bool ShopButton::isBadgeShown() const {
    return notificationBg_ && notificationBg_->visible();
}

void ShopButton::dispose() {
    // The timer stops before the badge parts go, so no tick is left to work on a button being
    // taken apart.
    timer_.cancel();
    timer_ = {};
    if (notificationBg_) {
        notificationBg_->removeFromParent(true);
        notificationBg_.reset();
    }
    if (alertTF_) {
        alertTF_->removeFromParent(true);
        alertTF_.reset();
    }
    fw::Button::dispose();
}

}  // namespace zindo::orvid
