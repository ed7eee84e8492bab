#pragma once

#include <any>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/EventType.h"

namespace zindo {

// The game's level-flow events: the names that HUDs, menus, popups and run screens use. None carries
// data; the HUDs' do not bubble (the coin counter's own "displayShop" does, see CoinCounter), the scene's
// "askRevive" does.
class LevelEvent : public fw::Event {
public:
    static constexpr fw::EventType<void> PAUSE_LEVEL{"pauseLevel"};
    static constexpr fw::EventType<void> RESUME_LEVEL{"resumeLevel"};
    static constexpr fw::EventType<void> DISPLAY_SHOP{"displayShop"};
    static constexpr fw::EventType<void> RESTART_LEVEL{"restartLevel"};
    static constexpr fw::EventType<void> NEXT_LEVEL{"nextLevel"};
    static constexpr fw::EventType<void> EXIT_LEVEL{"exitLevel"};
    static constexpr fw::EventType<void> ASK_REVIVE{"askRevive", fw::Bubbles::Yes};

    explicit LevelEvent(const std::string& type, bool bubbles = false, std::any data = {});
};

}  // namespace zindo
