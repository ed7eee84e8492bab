#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventType.h"
#include "ui/AItemRenderer.h"

namespace fw {
class Button;
class Image;
class Sprite;
class TextField;
}  // namespace fw

namespace zindo {
class Scale9BG;
}

namespace zindo::orvid {

class ZindoDataManager;
struct ShopProduct;

// A card of the shop: ribbon, title, icon and one button with the row's price or label. The free coins
// and the shop video show a live countdown on a disabled button while their wait runs. A press of the
// enabled button is announced as BUY (bubbling, data: the product id as std::string).
//
// A card takes a press only from a touch that began on it once it had shown its row for PRESS_SETTLE
// seconds: a quick second tap of a double tap, landing on the card rebuilt under the finger with the next
// product, buys nothing, and neither does a touch that began on the row shown before.
class ShopItem : public AItemRenderer {
public:
    static constexpr double TYPICAL_WIDTH = 162;
    static constexpr double TYPICAL_HEIGHT = 241;
    static constexpr fw::EventType<std::string> BUY{"shopItemBuy", fw::Bubbles::Yes};
    // The usual longest gap between the two taps of a double tap.
    static constexpr double PRESS_SETTLE = 0.5;

    // `store` gives the device time the countdowns run on; it must outlive the card.
    explicit ShopItem(ZindoDataManager& store);
    ~ShopItem() override;

    const std::string& productID() const { return productID_; }
    fw::Button* buyButton() const { return button_.get(); }
    fw::TextField* titleField() const { return title_.get(); }
    bool isCountingDown() const { return counting_.has_value(); }
    // Seconds of frames since the card was given its present row.
    double shownFor() const { return shownFor_; }

    void dispose() override;

protected:
    void initialize() override;
    void commitData() override;
    void layoutChildren() override;
    double measureWidth() const override { return TYPICAL_WIDTH; }
    double measureHeight() const override { return TYPICAL_HEIGHT; }

private:
    enum class Wait { FreeCoins, Video };
    void startCountdown(Wait wait);
    void stopCountdown();
    void onFrame();
    std::int64_t remaining() const;
    void showLabel();
    void setButtonFont(bool timedRow);

    ZindoDataManager& store_;
    std::string productID_;
    std::string price_;
    bool timedRow_ = false;
    std::int64_t lastFreeCoinsTime_ = 0;
    std::int64_t lastFreeVideoTime_ = 0;
    std::optional<Wait> counting_;
    double shownFor_ = 0;
    bool pressArmed_ = false;  // the touch on the button began after the row had settled

    std::shared_ptr<Scale9BG> background_;
    std::shared_ptr<fw::TextField> title_;
    std::shared_ptr<fw::Image> icon_;
    std::shared_ptr<fw::Button> button_;
    std::shared_ptr<fw::Image> coin_;
    std::shared_ptr<fw::Sprite> ribbon_;
    std::shared_ptr<fw::TextField> ribbonText_;
};

}  // namespace zindo::orvid
