#pragma once

#include <any>
#include <string>

#include "platform/core/Event.h"

namespace zindo {

// The game's level-flow events: the names that HUDs, menus, popups and run screens use.
class LevelEvent : public fw::Event {
public:
    static constexpr const char* PAUSE_LEVEL = "pauseLevel";
    static constexpr const char* RESUME_LEVEL = "resumeLevel";
    static constexpr const char* DISPLAY_SHOP = "displayShop";
    static constexpr const char* RESTART_LEVEL = "restartLevel";
    static constexpr const char* NEXT_LEVEL = "nextLevel";
    static constexpr const char* EXIT_LEVEL = "exitLevel";
    static constexpr const char* ASK_REVIVE = "askRevive";

    explicit LevelEvent(const std::string& type, bool bubbles = false, std::any data = {});
};

}  // namespace zindo
