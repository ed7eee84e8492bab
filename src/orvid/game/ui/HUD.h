#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "orvid/game/ui/MileStoneFriend.h"
#include "platform/core/EventType.h"
#include "platform/display/Sprite.h"

namespace fw {
class Button;
class TextField;
}  // namespace fw

namespace zindo::orvid {

class CoinCounter;
class MileStoneIndicator;
class ZindoDataManager;

// What lies over a run: the coin total with the shop's "+", the farthest distance at the top centre, the
// pause button at the bottom left and the next milestone at the top right. Dispatches "pauseLevel" (not
// bubbling) when the pause button is pressed; the counter's bubbling "displayShop" passes through.
class HUD : public fw::Sprite {
public:
    static constexpr fw::EventType<void> PAUSE_LEVEL{"pauseLevel"};

    explicit HUD(ZindoDataManager* store);
    ~HUD() override;

    void initMileStone(std::int32_t playerHighScore, const std::vector<std::int32_t>& checkPointPositionList,
                       const std::vector<MileStoneFriend>& friends, std::int32_t zindoStart);
    // The total shown becomes `numCoins` (the player's gold).
    void init(std::int32_t numCoins = 0);
    void addCoins(std::int32_t coins);
    // The farthest distance (metres) for the text, the hero's current one for the milestones.
    void updateDistance(std::int32_t distance, std::int32_t heroPosition);
    void reset();
    void destroy();

    std::int32_t coinsShown() const { return coinsCollected_; }
    fw::TextField* distanceField() const { return distanceTF_.get(); }
    fw::Button* pauseButton() const { return pauseBtn_.get(); }
    CoinCounter* coinCounter() const { return coinCounter_.get(); }
    MileStoneIndicator* mileStoneIndicator() const { return mileStone_.get(); }

private:
    std::shared_ptr<fw::Button> pauseBtn_;
    std::shared_ptr<CoinCounter> coinCounter_;
    std::shared_ptr<fw::TextField> distanceTF_;
    std::shared_ptr<MileStoneIndicator> mileStone_;
    std::int32_t coinsCollected_ = 0;
};

}  // namespace zindo::orvid
