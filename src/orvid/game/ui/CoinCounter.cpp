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
    : _lightMode(lightMode), _shopLink(shopLinkVisible), _dataManager(dataManager) {
    _backGround = ShopArt::image(lightMode ? "bg_money_ingame" : "bg_money");
    addChild(_backGround);

    const double panelHeight = _backGround->height();
    _coinTF = std::make_shared<fw::TextField>(64, 25, "0", Constants::FONT_REGULAR, 20,
                                              lightMode ? kLightText : kNormalText);
    _coinTF->setName("coinCount");
    _coinTF->setHAlign(fw::TextField::HAlign::Left);
    _coinTF->setVAlign(fw::TextField::VAlign::Center);
    _coinTF->setAutoScale(true);
    _coinTF->setKerning(true);
    _coinTF->setTouchable(false);
    // Clear of the coin drawn at the panel's left end, up to the "+".
    _coinTF->setX(34);
    _coinTF->setY((panelHeight - 25) / 2);

    // Made in every case; shown and wired only with the shop link.
    _plusBtn = std::make_shared<fw::Button>(ShopArt::texture("btn_money_plus"));
    _plusBtn->setName("btn_money_plus");
    _plusBtn->setScaleWhenDown(0.95);
    _plusBtn->validate();
    _plusBtn->setX(98);
    _plusBtn->setY((panelHeight - _plusBtn->actualHeight()) / 2);
    if (_shopLink) {
        _plusBtn->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "plus"),
                                   [this](fw::Event&) { plusTriggered(); });
        addChild(_plusBtn);
    }
    addChild(_coinTF);

    if (_dataManager) {
        // The listener checks that the counter still lives: a counter dropped without dispose() (its
        // parent going with the application's root, after the store) leaves nothing that can reach it,
        // and its entry leaves the store at the next change.
        const fw::AliveToken::Watch alive = alive_.watch();
        ZindoDataManager* store = _dataManager;
        const fw::ListenerKey key = goldListener_;
        fw::listen(*_dataManager, ZindoDataManager::GOLD_UPDATED, key, [this, alive, store, key] {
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
    if (_coinTF) {
        _coinTF->setText(NumberFormatter::addGroupingSeparator(value));
    }
}

void CoinCounter::syncCoin() {
    if (_dataManager) {
        update(_dataManager->getGoldAmount());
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
    if (_plusBtn) {
        _plusBtn->removeEventListenersOf(this);
        _plusBtn->removeFromParent();
        _plusBtn->dispose();
        _plusBtn.reset();
    }
    if (_backGround) {
        _backGround->removeFromParent(true);
        _backGround.reset();
    }
    if (_coinTF) {
        _coinTF->removeFromParent(true);
        _coinTF.reset();
    }
    if (_dataManager) {
        fw::unlisten(*_dataManager, ZindoDataManager::GOLD_UPDATED, goldListener_);
        _dataManager = nullptr;
    }
    fw::Sprite::dispose();
}

}  // namespace zindo::orvid
