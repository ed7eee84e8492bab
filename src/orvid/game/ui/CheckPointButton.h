#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/EventType.h"
#include "platform/display/Sprite.h"

namespace fw {
class Image;
class TextField;
}  // namespace fw

namespace zindo::orvid {

// The offer to buy the payable checkpoint the hero stands on: a panel inviting to validate it and its
// coin price. A touch that begins on it dispatches "triggered" (not bubbling) at once, on first contact.
class CheckPointButton : public fw::Sprite {
public:
    static constexpr fw::EventType<void> TRIGGERED{"triggered"};

    CheckPointButton();
    ~CheckPointButton() override;

    // The price shown, in decimal digits ("xxx" before the first call).
    void init(std::int32_t price);
    // Stops listening to touches.
    void destroy();

    fw::TextField* priceField() const { return priceTF_.get(); }
    fw::TextField* labelField() const { return labelTF_.get(); }

private:
    std::shared_ptr<fw::Image> background_;
    std::shared_ptr<fw::TextField> labelTF_;
    std::shared_ptr<fw::Image> coin_;
    std::shared_ptr<fw::TextField> priceTF_;
    bool listening_ = false;
};

}  // namespace zindo::orvid
