#include "orvid/game/ui/CoinCounter.h"

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/ui/ShopArt.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"
#include "utils/NumberFormatter.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {

namespace {
// Plum on the light panel, white on the orange one.
constexpr std::uint32_t kLightText = 0x3B2A4A;
constexpr std::uint32_t kNormalText = 0xFFFFFF;
}  // namespace

CoinCounter::CoinCounter(bool lightMode, ZindoDataManager* dataManager, bool shopLinkVisible)
    : lightMode_(lightMode), shopLink_(shopLinkVisible), dataManager_(dataManager) {
    backGround_ = ShopArt::image(lightMode ? "bg_money_ingame" : "bg_money");
    addChild(backGround_);

    const double panelHeight = backGround_->height();
    coinTF_ = std::make_shared<fw::TextField>(64, 25, "0", Constants::FONT_REGULAR, 20,
                                              lightMode ? kLightText : kNormalText);
    coinTF_->setName("coinCount");
    coinTF_->setHAlign(fw::TextField::HAlign::Left);
    coinTF_->setVAlign(fw::TextField::VAlign::Center);
    coinTF_->setAutoScale(true);
    coinTF_->setKerning(true);
    coinTF_->setTouchable(false);
    // Clear of the coin drawn at the panel's left end, up to the "+".
    coinTF_->setX(34);
    coinTF_->setY((panelHeight - 25) / 2);

    // Made in every case; shown and wired only with the shop link.
    plusBtn_ = std::make_shared<fw::Button>(ShopArt::texture("btn_money_plus"));
    plusBtn_->setName("btn_money_plus");
    plusBtn_->setScaleWhenDown(0.95);
    plusBtn_->validate();
    plusBtn_->setX(98);
    plusBtn_->setY((panelHeight - plusBtn_->actualHeight()) / 2);
    if (shopLink_) {
        plusBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "plus"),
                                   [this](fw::Event&) { plusTriggered(); });
        addChild(plusBtn_);
    }
    addChild(coinTF_);

    if (dataManager_) {
        // The listener checks that the counter still lives: a counter dropped without dispose() (its
        // parent going with the application's root, after the store) leaves nothing that can reach it,
        // and its entry leaves the store at the next change.
        const fw::AliveToken::Watch alive = alive_.watch();
        ZindoDataManager* store = dataManager_;
        const fw::ListenerKey key = goldListener_;
        fw::listen(*dataManager_, ZindoDataManager::GOLD_UPDATED, key, [this, alive, store, key] {
            if (!alive) {
                fw::unlisten(*store, ZindoDataManager::GOLD_UPDATED, key);
                return;
            }
            syncCoin();
        });
        syncCoin();
    }
}

CoinCounter::~CoinCounter() = default;

void CoinCounter::update(std::int32_t value) {
    if (coinTF_) {
        coinTF_->setText(NumberFormatter::addGroupingSeparator(value));
    }
}

void CoinCounter::syncCoin() {
    if (dataManager_) {
        update(dataManager_->getGoldAmount());
    }
}

void CoinCounter::plusTriggered() {
    Logs::getInstance().logEvent("Btn_Shop", {{"screen", "coinCounter"}});
    // The shop opens on the page the player left it at.
    ShopPopup::getInstance().displayWithoutFocus();
    fw::dispatch(*this, DISPLAY_SHOP);
    SoundEngine::instance().playSound("click", 0.4);
}

void CoinCounter::dispose() {
    if (plusBtn_) {
        plusBtn_->removeEventListenersOf(this);
        plusBtn_->removeFromParent();
        plusBtn_->dispose();
        plusBtn_.reset();
    }
    if (backGround_) {
        backGround_->removeFromParent(true);
        backGround_.reset();
    }
    if (coinTF_) {
        coinTF_->removeFromParent(true);
        coinTF_.reset();
    }
    if (dataManager_) {
        fw::unlisten(*dataManager_, ZindoDataManager::GOLD_UPDATED, goldListener_);
        dataManager_ = nullptr;
    }
    fw::Sprite::dispose();
}

}  // namespace zindo::orvid
