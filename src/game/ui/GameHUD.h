#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace fw {
class Image;
class TextField;
}  // namespace fw

namespace zindo::story {

class GamepadButton;

// The bar over a story level: a retry button top left with the level time beside it, and the coins
// collected out of the level's total left of a pause button top right.
// Events: "restartLevel" (retry) and "pauseLevel" (pause); each press clicks.
class GameHUD : public fw::Sprite {
public:
    static inline const std::string RESTART_LEVEL = "restartLevel";
    static inline const std::string PAUSE_LEVEL = "pauseLevel";

    GameHUD();
    ~GameHUD() override;

    void init(std::int32_t numCoins = 0);
    void updateTime(std::int32_t ms);
    // Adds to the collected count. A level whose total is below 1 has no coin to collect: the call is
    // refused (false) with a message on stderr and nothing changes.
    bool addCoins(std::int32_t coins);
    // Collected 0 and the time at zero again; nothing for a level without coins.
    void reset();
    void destroy();

    std::int32_t numCoins() const { return numCoins_; }
    std::int32_t coinsCollected() const { return coinsCollected_; }
    const std::string& timeText() const;
    const std::string& collectedText() const;
    const std::string& totalText() const;
    GamepadButton* retryButton() const { return retryBtn_.get(); }
    GamepadButton* pauseButton() const { return pauseBtn_.get(); }

private:
    void showCounts();

    std::shared_ptr<GamepadButton> retryBtn_;
    std::shared_ptr<GamepadButton> pauseBtn_;
    std::shared_ptr<fw::TextField> time_;
    std::shared_ptr<fw::Image> coinIcon_;
    std::shared_ptr<fw::TextField> collected_;
    std::shared_ptr<fw::TextField> total_;
    std::int32_t numCoins_ = 0;
    std::int32_t coinsCollected_ = 0;
};

}  // namespace zindo::story
