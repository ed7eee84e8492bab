#pragma once

#include <string>

namespace fw {

// The answer to a registration for remote notifications.
struct PushEvent {
    std::string type;
    std::string token;  // registered: the device's push token
    std::string errorMessage;

    static constexpr const char* kRegistered = "registered";
    static constexpr const char* kRegistrationFailed = "registrationFailed";
};

}  // namespace fw
