#pragma once
#include <string>

namespace zindo::orvid {

// A local reminder as handed to the platform's local-notification service.
struct LocalNotification {
    std::string tickerText;
    std::string title;
    std::string body;
    std::string iconKind = "application";
    int badgeCount = 1;
    bool vibrate = true;
    bool playSound = true;
    std::string soundFile;
    int delaySeconds = 0;
    std::string data;  // returned when the player selects the reminder
};

}  // namespace zindo::orvid
