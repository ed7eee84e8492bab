#pragma once

#include <memory>

#include "platform/services/PushNotifications.h"
#include "platform/services/StandInService.h"

namespace fw {

// Offline push: remembers its configuration (in memory only) and answers registrations with a local token.
// Script call "push.register".
class LocalPushNotifications : public PushNotifications, public StandInService {
public:
    LocalPushNotifications(MainLoop& loop, std::shared_ptr<ServiceScript> script);

    void start(const PushConfiguration& configuration) override;
    bool isStarted() const override { return started_; }
    void registerForRemoteNotifications() override;

    // What start was given (tests check which keys a build chose; nothing prints it).
    const PushConfiguration& configuration() const { return configuration_; }

private:
    PushConfiguration configuration_;
    bool started_ = false;
    int registrations_ = 0;
};

}  // namespace fw
