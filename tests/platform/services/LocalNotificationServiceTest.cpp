/*
 * Checks when local notifications are displayed, cancelled, selected and carried over to a new
 * launch. A service is built on the driver's loop and clock, told to start, and given reminders
 * whose due time the test reaches by running the loop or by moving the clock. Events are recorded
 * as type:id:data strings. Where a storage is passed, pending reminders survive the service, which
 * the restart test shows by building a second one on the same folder.
 */
#include "platform/services/LocalNotificationService.h"

#include <gtest/gtest.h>

#include "platform/runtime/LocalStorage.h"
#include "support/LoopDriver.h"
#include "support/ScratchFolder.h"

namespace {

using zindo::test::LoopDriver;
using zindo::test::ScratchFolder;

fw::LocalNotification reminder(std::int64_t seconds, const std::string& data) {
    fw::LocalNotification n;
    n.title = "Zindo Hop";
    n.body = "Free coins";
    n.delaySeconds = seconds;
    n.data = data;
    n.badgeCount = 1;
    return n;
}

class LocalNotificationServiceTest : public ::testing::Test {
protected:
    // Called before the loop runs, as the test sees just the events sent after the handler is
    // added.
    void listen(fw::LocalNotificationService& service) {
        service.events.add([this](const fw::NotificationEvent& e) {
            seen.push_back(e.type + ":" + std::to_string(e.id) + ":" + e.data);
        });
    }
    ScratchFolder dir;
    LoopDriver driver;
    std::shared_ptr<fw::ServiceScript> script = std::make_shared<fw::ServiceScript>();
    std::vector<std::string> seen;
};

TEST_F(LocalNotificationServiceTest, DisplayedWhenDueCancelledNeverAndSelectedOnTap) {
    fw::LocalStorage storage(dir.path());
    fw::LocalNotificationService service(driver.loop(), script, driver.time(), &storage);
    listen(service);
    service.start();
    int coins = service.schedule(reminder(60, "local.freecoins"));
    int other = service.schedule(reminder(30, "local.video"));
    service.cancel(other);
    // 59990 ms is past the 30 s of the cancelled reminder and 10 ms short of the 60 s one, so
    // silence here covers both. The next 20 ms cross the minute.
    driver.run(59990);
    EXPECT_TRUE(seen.empty());
    driver.run(20);
    EXPECT_EQ(seen, std::vector<std::string>{"notification:displayed:" + std::to_string(coins) +
                                             ":local.freecoins"});
    EXPECT_EQ(service.badge(), 1);
    service.select(coins);
    EXPECT_EQ(seen.size(), 1u);  // never inside the call
    driver.pump();
    EXPECT_EQ(seen.back(), "notification:selected:" + std::to_string(coins) + ":local.freecoins");
    service.select(coins);  // selected once only
    driver.run(100);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LocalNotificationServiceTest, KeptAcrossARestartAndDisplayedWhenDueMeanwhile) {
    int early = 0;
    int late = 0;
    {
        fw::LocalStorage storage(dir.path());
        fw::LocalNotificationService service(driver.loop(), script, driver.time(), &storage);
        service.start();
        early = service.schedule(reminder(3600, "local.freecoins"));
        late = service.schedule(reminder(86400, "local.video"));
    }
    // 7200 s lies past the 3600 s reminder and well before the 86400 s one, so exactly one is due
    // at the new launch.
    driver.time().setEpochMs(driver.time().epochMs() + 7200 * 1000);  // two hours later, a new launch
    fw::LocalStorage storage(dir.path());
    fw::LocalNotificationService service(driver.loop(), script, driver.time(), &storage);
    listen(service);
    // Read before start, so the pending list is already loaded at construction; start is what lets
    // display begin.
    EXPECT_EQ(service.pendingIds(), (std::vector<int>{early, late}));
    service.start();
    // A reminder already overdue still waits for the loop and is not displayed inside start.
    EXPECT_TRUE(seen.empty());
    driver.run(10);
    EXPECT_EQ(seen, std::vector<std::string>{"notification:displayed:" + std::to_string(early) +
                                             ":local.freecoins"});
    EXPECT_EQ(service.pendingIds(), std::vector<int>{late});
    EXPECT_GT(service.schedule(reminder(1, "x")), late);  // ids are not reused
    // Removes both the day-long reminder and the 1 s one just scheduled, which would otherwise
    // show up within the 5000 ms that follow.
    service.cancelAll();
    driver.run(5000);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(LocalNotificationServiceTest, ScriptedSelectionFollowsTheDisplay) {
    script->always("notifications.select", fw::ServiceOutcome::Success, 500);
    // No storage is passed, so the service also has to work with nothing to keep its reminders in.
    fw::LocalNotificationService service(driver.loop(), script, driver.time());
    listen(service);
    service.start();
    // A delay of 0 is due at once, yet the display still needs a loop turn. The scripted tap comes
    // 500 ms after it, so 10 ms show the display alone and 600 more bring the selection.
    int id = service.schedule(reminder(0, "local.freecoins"));
    driver.run(10);
    ASSERT_EQ(seen.size(), 1u);
    driver.run(600);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "notification:selected:" + std::to_string(id) + ":local.freecoins");
}

}  // namespace
