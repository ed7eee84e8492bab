#pragma once

#include <string>

namespace fw {

// What the push service starts with. The keys are secrets of the deployment: never logged.
struct PushConfiguration {
    std::string androidApiKey;
    std::string iosApiKey;
    std::string senderId;
};

}  // namespace fw
