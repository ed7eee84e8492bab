#pragma once

#include "platform/core/Signal.h"
#include "platform/services/PushConfiguration.h"
#include "platform/services/PushEvent.h"

namespace fw {

// The push-notification service: started once with its configuration, then asked to register the device.
//   registerForRemoteNotifications -> registered | registrationFailed
class PushNotifications {
public:
    virtual ~PushNotifications() = default;

    Signal<const PushEvent&> events;

    virtual void start(const PushConfiguration& configuration) = 0;
    virtual bool isStarted() const = 0;
    virtual void registerForRemoteNotifications() = 0;
};

}  // namespace fw
