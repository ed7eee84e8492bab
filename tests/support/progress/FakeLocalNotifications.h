#pragma once
#include <map>
#include <string>
#include <vector>

#include "orvid/services/ILocalNotifications.h"

namespace zindo::testing {

// A local-notification service that numbers what it schedules from 1; the test sends its events.
class FakeLocalNotifications : public orvid::ILocalNotifications {
public:
    bool isSupported() const override { return supported; }
    void start() override { calls.push_back("start"); }
    void setListener(Listener l) override { listener = std::move(l); }
    void registerApp() override { calls.push_back("register"); }
    void unregisterApp() override { calls.push_back("unregister"); }
    void cancelAll() override {
        calls.push_back("cancelAll");
        scheduled.clear();
    }
    int schedule(const orvid::LocalNotification& notification) override {
        const int id = ++lastId;
        calls.push_back("schedule " + notification.data + " as " + std::to_string(id));
        scheduled[id] = notification;
        return id;
    }
    void cancel(int id) override {
        calls.push_back("cancel " + std::to_string(id));
        scheduled.erase(id);
    }
    void setBadgeNumber(int badge) override { calls.push_back("badge " + std::to_string(badge)); }

    void send(const std::string& type, int id, const std::string& data) {
        if (listener) {
            listener(type, id, data);
        }
    }

    bool supported = true;
    Listener listener;
    std::vector<std::string> calls;
    std::map<int, orvid::LocalNotification> scheduled;  // by the service's id
    int lastId = 0;
};

}  // namespace zindo::testing
