#pragma once

#include <vector>

#include "platform/core/Signal.h"
#include "platform/services/LocalNotification.h"
#include "platform/services/NotificationEvent.h"

namespace fw {

// Local notifications: scheduled with a delay, cancelled by id or all at once, announced when displayed and
// when the player selects one.
class NotificationService {
public:
    virtual ~NotificationService() = default;

    Signal<const NotificationEvent&> events;

    virtual bool isSupported() const = 0;
    virtual void start() = 0;
    virtual void registerApp() = 0;
    virtual void unregisterApp() = 0;
    virtual bool isRegistered() const = 0;
    // Gives the notification's id (from 1).
    virtual int schedule(const LocalNotification& notification) = 0;
    virtual void cancel(int id) = 0;
    virtual void cancelAll() = 0;
    virtual void setBadge(int count) = 0;
    virtual int badge() const = 0;
};

}  // namespace fw
