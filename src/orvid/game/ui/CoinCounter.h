#pragma once

#include <cstdint>
#include <memory>

#include "game/events/LevelEvent.h"
#include "platform/core/AliveToken.h"
#include "platform/core/EventType.h"
#include "platform/core/ListenerKey.h"
#include "platform/display/Sprite.h"

namespace fw {
class Button;
class Image;
class TextField;
}  // namespace fw

namespace zindo::orvid {

class ZindoDataManager;

// A coin total on a coin panel, with a "+" that opens the shop. Given the progress store it follows the
// player's gold ("gold_updated") until dispose(); without one it shows what update() is given. The
// store may go before the counter (the application's root owns both).
class CoinCounter : public fw::Sprite {
public:
    // Dispatched when "+" is pressed; unlike the HUDs' LevelEvent::DISPLAY_SHOP of the same name, it
    // bubbles up to the screen that shows the counter.
    static constexpr fw::EventType<void> DISPLAY_SHOP{LevelEvent::DISPLAY_SHOP.name(), fw::Bubbles::Yes};

    explicit CoinCounter(bool lightMode, ZindoDataManager* dataManager = nullptr,
                         bool shopLinkVisible = true);
    ~CoinCounter() override;

    // Shows the number with grouping separators ("1 500").
    void update(std::int32_t value);
    // Shows the store's gold now.
    void syncCoin();

    fw::TextField* coinField() const { return coinTF_.get(); }
    fw::Button* plusButton() const { return plusBtn_.get(); }
    bool isLightMode() const { return lightMode_; }

    void dispose() override;

private:
    void plusTriggered();

    bool lightMode_;
    bool shopLink_;
    ZindoDataManager* dataManager_;
    std::shared_ptr<fw::Image> backGround_;
    std::shared_ptr<fw::TextField> coinTF_;
    std::shared_ptr<fw::Button> plusBtn_;
    fw::AliveToken alive_;
    fw::ListenerKey goldListener_ = fw::ListenerKey::unique();
};

}  // namespace zindo::orvid
