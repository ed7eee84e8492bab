#pragma once

#include <string>

namespace fw {

// A local notification was displayed, or the player selected it.
struct NotificationEvent {
    std::string type;
    int id = 0;
    std::string data;

    static constexpr const char* kDisplayed = "notification:displayed";
    static constexpr const char* kSelected = "notification:selected";
};

}  // namespace fw
