/*
 * Checks the reminder manager against a fake notification service that records its calls as lines
 * of text, with a LocalStorage in a scratch folder. Service and folder belong to the fixture, so
 * destroying one manager and starting another plays a restart of the game. The tests compare the
 * recorded lines in order and clear them before the step they look at.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvid/services/NotificationManager.h"
#include "platform/runtime/LocalStorage.h"
#include "support/ScratchFolder.h"
#include "support/progress/FakeLocalNotifications.h"

namespace zindo::orvid {
namespace {

using Lines = std::vector<std::string>;

class NotificationManagerTest : public ::testing::Test {
protected:
    // Opens a new LocalStorage on the same folder each time, so a manager started later finds what
    // an earlier one saved.
    std::unique_ptr<NotificationManager> start() {
        auto manager =
            std::make_unique<NotificationManager>(*service, std::make_shared<fw::LocalStorage>(dir.path()));
        manager->init();
        return manager;
    }
    // Reads through a storage of its own, so it sees what was saved, not what the manager holds.
    // Null means no choice is stored yet, which the tests keep apart from the text "false".
    nlohmann::json storedFlag() {
        fw::LocalStorage reopened(dir.path());
        auto object = reopened.getLocal("ZHRNotification");
        const auto& data = object->data();
        return data.contains("isRegistered") ? data["isRegistered"] : nlohmann::json();
    }
    static fw::LocalNotification reminder(const std::string& data, int delay) {
        fw::LocalNotification n;
        n.data = data;
        n.delaySeconds = delay;
        return n;
    }

    zindo::test::ScratchFolder dir;
    std::shared_ptr<zindo::testing::FakeLocalNotifications> service =
        std::make_shared<zindo::testing::FakeLocalNotifications>();
};

TEST_F(NotificationManagerTest, FirstRequestSwitchesRemindersOnAndSchedules) {
    auto manager = start();
    EXPECT_FALSE(manager->isRegistered());
    EXPECT_TRUE(storedFlag().is_null());
    const int id = manager->sendNotification(reminder("local.freecoins", 3600));
    EXPECT_EQ(id, NotificationManager::FREE_COINS_REMINDER_ID);
    EXPECT_TRUE(manager->isRegistered());
    EXPECT_EQ(storedFlag(), "true");
    EXPECT_EQ(service->calls, (Lines{"start", "register", "schedule local.freecoins as 1"}));
    EXPECT_EQ(service->scheduled.at(1).delaySeconds, 3600);
}

// The result is the fixed id of the kind, while the service numbers its schedules itself: free
// coins gets 1, video coins 2, the second free coins cancels 1 and becomes 3, "other" becomes 4.
// That leaves 2, 3 and 4.
TEST_F(NotificationManagerTest, OneFixedIdPerKindReplacesTheScheduledReminder) {
    auto manager = start();
    const std::vector<std::pair<std::string, int>> cases = {
        {"local.freecoins", 1}, {"local.videocoins", 2}, {"local.freecoins", 1}, {"other", 0}};
    for (const auto& [data, id] : cases) {
        EXPECT_EQ(manager->sendNotification(reminder(data, 10)), id) << data;
    }
    EXPECT_EQ(service->scheduled.size(), 3u);
    EXPECT_EQ(service->scheduled.count(1), 0u) << "the first free-coins reminder was replaced";

    // The next start still knows what is scheduled.
    manager.reset();
    auto next = start();
    service->calls.clear();
    next->sendNotification(reminder("local.videocoins", 10));
    // After the restart the video reminder still maps to service number 2, so that one is
    // cancelled before number 5 is made.
    EXPECT_EQ(service->calls, (Lines{"cancel 2", "schedule local.videocoins as 5"}));
    EXPECT_EQ(service->scheduled.size(), 3u);
}

TEST_F(NotificationManagerTest, SwitchedOffGivesMinusOneAndSurvivesARestart) {
    auto manager = start();
    manager->sendNotification(reminder("local.videocoins", 86400));
    manager->unregister();
    EXPECT_TRUE(service->scheduled.empty()) << "switching off cancels what was scheduled";
    // A stored "false" blocks the request, whereas a missing choice would have switched reminders
    // on.
    EXPECT_EQ(manager->sendNotification(reminder("local.freecoins", 3600)), -1);
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_EQ(storedFlag(), "false");

    manager.reset();
    service->calls.clear();
    auto next = start();
    EXPECT_EQ(service->calls, (Lines{"start", "unregister", "cancelAll"}));
    EXPECT_EQ(next->sendNotification(reminder("local.freecoins", 3600)), -1);
    next->register_();
    EXPECT_EQ(next->sendNotification(reminder("local.freecoins", 3600)), 1);
    next.reset();
    service->calls.clear();
    start();
    // The manager made here is destroyed at the end of its statement; the lines remain because the
    // service belongs to the fixture.
    EXPECT_EQ(service->calls, (Lines{"start", "register"}));
}

// The shop opens for a selected event that carries the free-coins data; video coins, or another
// event name with the same data, leave it closed.
TEST_F(NotificationManagerTest, ServiceEvents) {
    auto manager = start();
    Lines opened;
    manager->setShopOpener([&](const std::string& product) { opened.push_back(product); });
    service->send(fw::NotificationEvent::kSelected, 1, "local.freecoins");
    service->send(fw::NotificationEvent::kSelected, 2, "local.videocoins");
    service->send("notification", 2, "local.freecoins");
    EXPECT_EQ(opened, Lines{"local.freecoins"});
    service->calls.clear();
    service->send(fw::NotificationEvent::kDisplayed, 1, "local.freecoins");
    EXPECT_EQ(service->calls, Lines{"badge 0"});
    manager.reset();
    EXPECT_EQ(service->events.numListeners(), 0u) << "a destroyed manager hears nothing";
}

TEST_F(NotificationManagerTest, WithoutPlatformSupportTheChoiceIsStillStored) {
    service->supported = false;
    // Built without init(), so the empty call list at the end covers the constructor and
    // unregister() alone.
    NotificationManager manager(*service, std::make_shared<fw::LocalStorage>(dir.path()));
    manager.unregister();
    EXPECT_FALSE(manager.isRegistered());
    EXPECT_EQ(storedFlag(), "false");
    EXPECT_TRUE(service->calls.empty());
}

}  // namespace
}  // namespace zindo::orvid
