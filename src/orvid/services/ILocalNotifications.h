#pragma once
#include <functional>
#include <string>

#include "orvid/services/LocalNotification.h"

namespace zindo::orvid {

// The platform's local-notification service, as the reminders use it. The platform's adapter implements it.
class ILocalNotifications {
public:
    static constexpr const char* DISPLAYED = "notification:displayed";
    static constexpr const char* SELECTED = "notification:selected";
    static constexpr const char* NOTIFICATION = "notification";

    // type is one of the three names above; id and data are those of the reminder concerned.
    using Listener = std::function<void(const std::string& type, int id, const std::string& data)>;

    virtual ~ILocalNotifications() = default;
    virtual bool isSupported() const = 0;
    virtual void start() = 0;
    // Events arrive later, on the main loop; an empty listener stops them.
    virtual void setListener(Listener listener) = 0;
    virtual void registerApp() = 0;
    virtual void unregisterApp() = 0;
    virtual void cancelAll() = 0;
    // Schedules after notification.delaySeconds and gives the service's id of the notification.
    virtual int schedule(const LocalNotification& notification) = 0;
    virtual void cancel(int serviceId) = 0;
    virtual void setBadgeNumber(int badge) = 0;
};

}  // namespace zindo::orvid
