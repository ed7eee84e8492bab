#pragma once

#include <string>

namespace fw {
class PushNotifications;
}

namespace zindo {

// Starts the platform's push-notification service once, at the end of start-up. The program sends nothing
// through it and does not react to arriving notifications.
class PushService {
public:
    static PushService& instance();
    PushService(const PushService&) = delete;
    PushService& operator=(const PushService&) = delete;

    void setPushNotifications(fw::PushNotifications* push) { push_ = push; }
    fw::PushNotifications* pushNotifications() const { return push_; }

    // Builds the start configuration (the Android key first, then the iOS key), gives it the Android sender
    // id and starts the service with it. Both keys are always given, whatever the platform. The keys are
    // secrets: never traced. Without a push service it does nothing.
    void init(const std::string& iOSKey, const std::string& androidKey, const std::string& gcmSenderID);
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
