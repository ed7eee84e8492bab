#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/runtime/MainLoop.h"
#include "platform/services/NotificationService.h"
#include "platform/services/StandInService.h"

namespace fw {

class LocalStorage;
class SharedObject;
class TimeSource;

// Offline local notifications, kept in the storage object "fwNotifications" with their due times (epoch ms),
// so that a restart displays those that fell due meanwhile (at start()). A displayed notification is selected
// when the section "notifications" says "autoSelect": true or the call "notifications.select" is scripted,
// or when select() is called (a click on it). The stored file is read tolerantly and holds at most
// kMaxPending notifications; changes are written once per pass of the loop (a start that displays
// thousands of due notifications writes the file once), and at the latest when the service goes.
class LocalNotificationService : public NotificationService, public StandInService {
public:
    LocalNotificationService(MainLoop& loop, std::shared_ptr<ServiceScript> script, TimeSource& time,
                             LocalStorage* storage = nullptr);
    ~LocalNotificationService() override;

    // The most notifications kept waiting; scheduling one more drops the one due first.
    static constexpr std::size_t kMaxPending = 500;

    bool isSupported() const override;
    void start() override;
    void registerApp() override;
    void unregisterApp() override;
    bool isRegistered() const override { return registered_; }
    int schedule(const LocalNotification& notification) override;
    void cancel(int id) override;
    void cancelAll() override;
    void setBadge(int count) override;
    int badge() const override { return badge_; }

    // The player selects a displayed notification; the event follows on the loop.
    void select(int id);
    std::vector<int> pendingIds() const;

private:
    struct Pending {
        LocalNotification notification;
        std::int64_t dueEpochMs = 0;
        MainLoop::TaskId task = 0;
    };
    void arm(int id);
    void fire(int id);
    // Marks the state changed and writes it on the next pass of the loop.
    void save();
    void writeNow();
    int takeId();

    TimeSource& time_;
    std::shared_ptr<SharedObject> state_;
    std::map<int, Pending> pending_;
    std::map<int, std::string> displayed_;  // id -> data, until selected
    int nextId_ = 1;
    int badge_ = 0;
    bool registered_ = false;
    bool started_ = false;
    bool dirty_ = false;
    MainLoop::TaskId saveTask_ = 0;
};

}  // namespace fw
