/*
 * Imitates the notification service in memory: calls become text lines in order, while the
 * scheduled notifications, the registration and the badge are kept as state to inspect. Neither
 * `supported` nor `registered` holds back scheduling; they are only reported.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

namespace zindo::testing {

// A local-notification service that numbers what it schedules from 1; the test sends its events.
class FakeLocalNotifications : public fw::NotificationService {
public:
    bool isSupported() const override { return supported; }
    void start() override { calls.push_back("start"); }
    void registerApp() override {
        calls.push_back("register");
        registered = true;
    }
    void unregisterApp() override {
        calls.push_back("unregister");
        registered = false;
    }
    bool isRegistered() const override { return registered; }
    int schedule(const fw::LocalNotification& notification) override {
        // Ids are not reused, even after a cancel: schedule, cancelAll and schedule again gives 1
        // and then 2.
        const int id = ++lastId;
        calls.push_back("schedule " + notification.data + " as " + std::to_string(id));
        scheduled[id] = notification;
        return id;
    }
    void cancel(int id) override {
        calls.push_back("cancel " + std::to_string(id));
        // Cancelling an unknown id still logs the call but leaves the map unchanged.
        scheduled.erase(id);
    }
    void cancelAll() override {
        calls.push_back("cancelAll");
        scheduled.clear();
    }
    void setBadge(int count) override {
        calls.push_back("badge " + std::to_string(count));
        badgeCount = count;
    }
    int badge() const override { return badgeCount; }

    // Dispatches to the listeners only; `scheduled` is not consulted or changed, so a test may
    // send an id that was never scheduled.
    void send(const std::string& type, int id, const std::string& data) {
        fw::NotificationEvent event;
        event.type = type;
        event.id = id;
        event.data = data;
        events.dispatch(event);
    }

    bool supported = true;
    bool registered = false;
    int badgeCount = 0;
    std::vector<std::string> calls;
    std::map<int, fw::LocalNotification> scheduled;  // by the service's id
    int lastId = 0;
};

}  // namespace zindo::testing
