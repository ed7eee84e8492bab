#pragma once

#include <memory>
#include <string>

#include "platform/core/DelayedCallHandle.h"
#include "platform/ui/Button.h"

namespace fw {
class Image;
class Juggler;
class TextField;
class Texture;
}  // namespace fw

namespace zindo::orvid {

class ZindoDataManager;

// A shop button with a small badge "1" in its top right corner while the hourly free coins or the shop
// video can be taken. The rule is applied at once and then by a repeating one-second call on a clock;
// the call goes with dispose() or with the button.
class ShopButton : public fw::Button {
public:
    static constexpr double TIMER_INTERVAL = 1.0;

    // `store`: the progress store read (nullptr: Main's); `clock`: the clock of the timer (nullptr: the
    // one installed with setTimerClock). Throws std::logic_error when there is no clock.
    explicit ShopButton(std::shared_ptr<fw::Texture> upState, const std::string& text = "",
                        std::shared_ptr<fw::Texture> downState = nullptr, ZindoDataManager* store = nullptr,
                        std::shared_ptr<fw::Juggler> clock = nullptr);
    ~ShopButton() override;

    // The application's clock for the buttons' timers (the framework's main clock), held weakly.
    static void setTimerClock(std::weak_ptr<fw::Juggler> clock);

    // Whether the badge shows now.
    bool isBadgeShown() const;
    // Applies the badge rule now (what every tick of the timer does).
    void updateBadge();
    bool isTimerRunning() const { return timer_.isActive(); }

    void dispose() override;

private:
    static std::weak_ptr<fw::Juggler>& installedClock();

    ZindoDataManager* store_;  // nullptr: Main's
    std::shared_ptr<fw::Image> notificationBg_;
    std::shared_ptr<fw::TextField> alertTF_;
    fw::DelayedCallHandle timer_;
};

}  // namespace zindo::orvid
