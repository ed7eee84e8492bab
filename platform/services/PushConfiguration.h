#pragma once

#include <string>
#include <vector>

namespace fw {

// What the push service starts with. The keys are secrets of the deployment: never logged. The setters
// remember the order in which the parts were given (names only, in `steps`), as the service's own start
// configuration takes them one after the other.
struct PushConfiguration {
    std::string androidApiKey;
    std::string iosApiKey;
    std::string senderId;
    std::vector<std::string> steps{};

    static constexpr const char* kAndroidApiKey = "androidApiKey";
    static constexpr const char* kIosApiKey = "iosApiKey";
    static constexpr const char* kSenderId = "senderId";

    void setAndroidApiKey(std::string key) {
        androidApiKey = std::move(key);
        steps.emplace_back(kAndroidApiKey);
    }
    void setIosApiKey(std::string key) {
        iosApiKey = std::move(key);
        steps.emplace_back(kIosApiKey);
    }
    void setSenderId(std::string id) {
        senderId = std::move(id);
        steps.emplace_back(kSenderId);
    }
};

}  // namespace fw
