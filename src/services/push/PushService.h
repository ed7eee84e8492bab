#pragma once

#include <string>

namespace fw {
class PushNotifications;
}

namespace zindo {

// Starts the push-notification service with the keys of the running build.
class PushService {
public:
    static PushService& instance();

    void setPushNotifications(fw::PushNotifications* push) { push_ = push; }
    fw::PushNotifications* pushNotifications() const { return push_; }

    // Configures the push service with the two API keys and the sender id and starts it. The keys are
    // secrets: never traced.
    void init(const std::string& iosApiKey, const std::string& androidApiKey,
              const std::string& androidSenderId);
    bool isStarted() const { return started_; }
    // Forgets the service (the application's end, tests).
    void reset() {
        started_ = false;
        push_ = nullptr;
    }

private:
    PushService() = default;

    fw::PushNotifications* push_ = nullptr;
    bool started_ = false;
};

}  // namespace zindo
