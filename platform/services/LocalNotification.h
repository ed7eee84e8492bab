#pragma once

#include <cstdint>
#include <string>

namespace fw {

// One local notification as the game hands it over.
struct LocalNotification {
    std::string tickerText;
    std::string title;
    std::string body;
    std::string iconKind;
    int badgeCount = 0;
    bool vibrate = false;
    bool playSound = true;
    std::string soundFile;
    std::int64_t delaySeconds = 0;
    std::string data;  // returned when the player selects it
};

}  // namespace fw
