#pragma once

#include <cstdint>
#include <memory>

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
    static constexpr const char* TRIGGERED = "triggered";

    CheckPointButton();
    ~CheckPointButton() override;

    // The price shown, in decimal digits ("xxx" before the first call).
    void init(std::int32_t price);
    // Stops listening to touches.
    void destroy();

    fw::TextField* priceField() const { return _priceTF.get(); }
    fw::TextField* labelField() const { return _labelTF.get(); }

private:
    std::shared_ptr<fw::Image> _background;
    std::shared_ptr<fw::TextField> _labelTF;
    std::shared_ptr<fw::Image> _coin;
    std::shared_ptr<fw::TextField> _priceTF;
    bool _listening = false;
};

}  // namespace zindo::orvid
