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
    if (!clock) {
        clock = installedClock().lock();
    }
    if (!clock) {
        throw std::logic_error("ShopButton needs the clock of its timer (ShopButton::setTimerClock)");
    }
    validate();
    const double right = actualWidth();
    _notificationBg = std::make_shared<fw::Image>(ShopArt::texture("notification"));
    _notificationBg->setName("notification");
    _notificationBg->setWidth(20);
    _notificationBg->setHeight(20);
    _notificationBg->setX(right - 20);
    _notificationBg->setY(5);
    _notificationBg->setTouchable(false);
    addChild(_notificationBg);

    _alertTF = std::make_shared<fw::TextField>(20, 20, "1", FM::instance().getFont(Constants::FONT_REGULAR),
                                               12, 0xFFFFFF);
    _alertTF->setName("notificationText");
    _alertTF->setHAlign(fw::TextField::HAlign::Center);
    _alertTF->setVAlign(fw::TextField::VAlign::Center);
    _alertTF->setX(right - 20);
    _alertTF->setY(5);
    _alertTF->setTouchable(false);
    addChild(_alertTF);

    updateBadge();
    timer_ = clock->repeatCall([this] { updateBadge(); }, TIMER_INTERVAL, 0);
}

ShopButton::~ShopButton() {
    timer_.cancel();
}

void ShopButton::updateBadge() {
    // Main's store is looked up at every tick: it may go before the button.
    if (!_notificationBg || (!store_ && !Main::hasDataManager())) {
        return;
    }
    const ZindoDataManager& store = store_ ? *store_ : Main::dataManager();
    const std::int64_t now = store.now();
    const std::int64_t free = store.getFreeCoinTime() + ShopManager::FREE_COINS_TIME - now;
    const std::int64_t video = store.getFreeVideoTime() + ShopManager::VIDEO_COINS_TIME - now;
    const bool shown = free <= 0 || video <= 0;
    _notificationBg->setVisible(shown);
    _alertTF->setVisible(shown);
}

bool ShopButton::isBadgeShown() const {
    return _notificationBg && _notificationBg->visible();
}

void ShopButton::dispose() {
    timer_.cancel();
    timer_ = {};
    if (_notificationBg) {
        _notificationBg->removeFromParent(true);
        _notificationBg.reset();
    }
    if (_alertTF) {
        _alertTF->removeFromParent(true);
        _alertTF.reset();
    }
    fw::Button::dispose();
}

}  // namespace zindo::orvid
