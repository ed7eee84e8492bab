#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Constants.h"
#include "platform/core/ListenerKey.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/services/NotificationService.h"

namespace zindo::orvid {

// Schedules the reminders of the shop's timed rewards, remembers whether the player wants them (storage
// object "ZHRNotification", key "isRegistered": "true" or "false") and opens the shop when the free-coins
// reminder is selected.
class NotificationManager {
public:
    static constexpr const char* STORAGE_NAME = "ZHRNotification";
    static constexpr const char* REGISTERED_KEY = "isRegistered";
    // The service's id of the scheduled reminder of each kind, so that the next one replaces it.
    static constexpr const char* SCHEDULED_KEY = "scheduledReminders";
    static constexpr std::size_t SHARED_OBJECT_SIZE = Constants::SHARED_OBJECT_SIZE;
    // One fixed id per kind of reminder: a new reminder of a kind replaces the scheduled one of that kind.
    static constexpr int OTHER_REMINDER_ID = 0;
    static constexpr int FREE_COINS_REMINDER_ID = 1;
    static constexpr int VIDEO_COINS_REMINDER_ID = 2;

    // The service must outlive the manager.
    NotificationManager(fw::NotificationService& service, std::shared_ptr<fw::LocalStorage> storage);
    ~NotificationManager();
    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

    // The application's one instance: made once by createInstance, then reached through instance.
    static NotificationManager& instance();
    static NotificationManager& createInstance(fw::NotificationService& service,
                                               std::shared_ptr<fw::LocalStorage> storage);
    static bool hasInstance();
    static void destroyInstance();

    // Starts the service, listens to it and re-applies a stored choice.
    void init();
    bool isSupported() const;
    bool isRegistered() const { return registered_; }
    // Switches reminders on ("register" is a keyword of the language, hence the underscore).
    void register_();
    // Switches reminders off and cancels every scheduled one.
    void unregister();
    // Schedules the reminder, in place of the scheduled one of its kind, and gives the kind's id; -1 when
    // the player switched reminders off.
    int sendNotification(const fw::LocalNotification& notification);
    // What opens the shop on a product's card when the free-coins reminder is selected.
    void setShopOpener(std::function<void(const std::string& productId)> opener) {
        shopOpener_ = std::move(opener);
    }

    static int reminderIdFor(const std::string& data);

private:
    void storeChoice();
    void flushStorage();
    void onServiceEvent(const fw::NotificationEvent& event);
    static void trace(const std::string& line);

    fw::NotificationService& service_;
    std::shared_ptr<fw::LocalStorage> storage_;
    std::function<void(const std::string&)> shopOpener_;
    bool inited_ = false;      // the player's choice is stored
    bool registered_ = false;  // reminders on
    std::optional<fw::ListenerKey> listening_;
};

}  // namespace zindo::orvid
