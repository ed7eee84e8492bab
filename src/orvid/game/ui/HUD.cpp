/*
 * Builds the display over a run in the constructor, then passes the run's figures on to the coin
 * counter, the distance text and the milestone indicator. The coin total is kept here and pushed
 * to the counter at each change, while the indicator does its own bookkeeping. A run needs
 * initMileStone() before updateDistance() has a milestone to show.
 */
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

    pauseBtn_ = std::make_shared<fw::Button>(ShopArt::texture("btn_pause"));
    pauseBtn_->setName("btn_pause");
    pauseBtn_->validate();
    pauseBtn_->setX(kMargin);
    pauseBtn_->setY(h - pauseBtn_->actualHeight() - kMargin);
    pauseBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "pause"), [this](fw::Event&) {
        fw::dispatch(*this, PAUSE_LEVEL);
        SoundEngine::instance().playSound("click", 0.4);
    });
    addChild(pauseBtn_);

    // Given a store, the counter also rewrites its number by itself whenever the gold changes,
    // beside the totals pushed from here.
    coinCounter_ = std::make_shared<CoinCounter>(true, store, true);
    coinCounter_->setX(kMargin);
    coinCounter_->setY(kMargin);
    addChild(coinCounter_);

    distanceTF_ = std::make_shared<fw::TextField>(160, 30, "0", Constants::FONT_REGULAR, 24, 0xFFFFFF);
    distanceTF_->setName("distance");
    distanceTF_->setAutoScale(true);
    distanceTF_->setTouchable(false);
    distanceTF_->setX((w - 160) / 2);
    distanceTF_->setY(kMargin);
    addChild(distanceTF_);

    mileStone_ = std::make_shared<MileStoneIndicator>(store);
    // Placed by its width at this moment, before a milestone is chosen; it is not moved again
    // afterwards.
    mileStone_->setX(w - mileStone_->width() - kMargin);
    mileStone_->setY(kMargin);
    addChild(mileStone_);
}

HUD::~HUD() = default;

void HUD::initMileStone(std::int32_t playerHighScore, const std::vector<std::int32_t>& checkPointPositionList,
                        const std::vector<MileStoneFriend>& friends, std::int32_t zindoStart) {
    mileStone_->init(playerHighScore, checkPointPositionList, friends, zindoStart);
}

void HUD::init(std::int32_t numCoins) {
    coinsCollected_ = numCoins;
    coinCounter_->update(coinsCollected_);
}

void HUD::addCoins(std::int32_t coins) {
    // Counts for the display alone and leaves the store untouched: init(100) followed by
    // addCoins(5) shows 105.
    coinsCollected_ += coins;
    coinCounter_->update(coinsCollected_);
}

void HUD::updateDistance(std::int32_t distance, std::int32_t heroPosition) {
    // At zero or below, the text stays as it was, so the "0" of a fresh run has no unit. The
    // milestones follow the hero's position in either case.
    if (distance > 0) {
        distanceTF_->setText(NumberFormatter::addGroupingSeparator(distance) + " M");
    }
    mileStone_->update(heroPosition);
}

void HUD::reset() {
    // The milestones are not reset here; the next initMileStone() replaces them.
    coinsCollected_ = 0;
    distanceTF_->setText("0");
    coinCounter_->update(0);
}

void HUD::destroy() {
    // The pause listener captures this HUD, so it is taken off before the button is let go.
    pauseBtn_->removeEventListenersOf(this);
    pauseBtn_->removeFromParent(true);
    coinCounter_->removeFromParent(true);
    distanceTF_->removeFromParent(true);
    // This ends the wait for friends' pictures; it does not take the indicator off the display.
    mileStone_->destroy();
}

}  // namespace zindo::orvid
