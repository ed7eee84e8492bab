#include "orvid/game/ui/HUD.h"

#include "Constants.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/game/ui/MileStoneIndicator.h"
#include "orvid/ui/ShopArt.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"
#include "utils/NumberFormatter.h"

namespace zindo::orvid {

namespace {
constexpr double kMargin = 6;
}

HUD::HUD(ZindoDataManager* store) {
    setName("HUD");
    const double w = Constants::STAGE_WIDTH;
    const double h = Constants::STAGE_HEIGHT;

    _pauseBtn = std::make_shared<fw::Button>(ShopArt::texture("btn_pause"));
    _pauseBtn->setName("btn_pause");
    _pauseBtn->validate();
    _pauseBtn->setX(kMargin);
    _pauseBtn->setY(h - _pauseBtn->actualHeight() - kMargin);
    _pauseBtn->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "pause"), [this](fw::Event&) {
        dispatchEventWith(PAUSE_LEVEL);
        SoundEngine::instance().playSound("click", 0.4);
    });
    addChild(_pauseBtn);

    _coinCounter = std::make_shared<CoinCounter>(true, store, true);
    _coinCounter->setX(kMargin);
    _coinCounter->setY(kMargin);
    addChild(_coinCounter);

    _distanceTF = std::make_shared<fw::TextField>(160, 30, "0", Constants::FONT_REGULAR, 24, 0xFFFFFF);
    _distanceTF->setName("distance");
    _distanceTF->setAutoScale(true);
    _distanceTF->setTouchable(false);
    _distanceTF->setX((w - 160) / 2);
    _distanceTF->setY(kMargin);
    addChild(_distanceTF);

    _mileStone = std::make_shared<MileStoneIndicator>(store);
    _mileStone->setX(w - _mileStone->width() - kMargin);
    _mileStone->setY(kMargin);
    addChild(_mileStone);
}

HUD::~HUD() = default;

void HUD::initMileStone(std::int32_t playerHighScore, const std::vector<std::int32_t>& checkPointPositionList,
                        const std::vector<MileStoneFriend>& friends, std::int32_t zindoStart) {
    _mileStone->init(playerHighScore, checkPointPositionList, friends, zindoStart);
}

void HUD::init(std::int32_t numCoins) {
    _coinsCollected = numCoins;
    _coinCounter->update(_coinsCollected);
}

void HUD::addCoins(std::int32_t coins) {
    _coinsCollected += coins;
    _coinCounter->update(_coinsCollected);
}

void HUD::updateDistance(std::int32_t distance, std::int32_t heroPosition) {
    if (distance > 0) {
        _distanceTF->setText(NumberFormatter::addGroupingSeparator(distance) + " M");
    }
    _mileStone->update(heroPosition);
}

void HUD::reset() {
    _coinsCollected = 0;
    _distanceTF->setText("0");
    _coinCounter->update(0);
}

void HUD::destroy() {
    _pauseBtn->removeEventListenersOf(this);
    _pauseBtn->removeFromParent(true);
    _coinCounter->removeFromParent(true);
    _distanceTF->removeFromParent(true);
    _mileStone->destroy();
}

}  // namespace zindo::orvid
