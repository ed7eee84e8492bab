#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "orvid/game/ui/MileStoneFriend.h"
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
    static constexpr const char* PAUSE_LEVEL = "pauseLevel";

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

    std::int32_t coinsShown() const { return _coinsCollected; }
    fw::TextField* distanceField() const { return _distanceTF.get(); }
    fw::Button* pauseButton() const { return _pauseBtn.get(); }
    CoinCounter* coinCounter() const { return _coinCounter.get(); }
    MileStoneIndicator* mileStoneIndicator() const { return _mileStone.get(); }

private:
    std::shared_ptr<fw::Button> _pauseBtn;
    std::shared_ptr<CoinCounter> _coinCounter;
    std::shared_ptr<fw::TextField> _distanceTF;
    std::shared_ptr<MileStoneIndicator> _mileStone;
    std::int32_t _coinsCollected = 0;
};

}  // namespace zindo::orvid
