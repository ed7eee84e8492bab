/*
 * Checks that PushService hands the two API keys and the sender id to the push notifications in a
 * fixed order before starting them, and that it stays stopped when it was given none. The service
 * is a shared instance, so each test resets it before use.
 */
#include "services/push/PushService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/MainLoop.h"
#include "platform/services/LocalPushNotifications.h"
#include "platform/services/ServiceScript.h"

namespace zindo {
namespace {

TEST(PushServiceTest, GivesTheAndroidKeyThenTheIosKeyThenTheSenderAndStarts) {
    struct Case {
        const char* build;
        const char* ios;
        const char* android;
    };
    const char* sender = "123456789012";
    for (const Case& c :
         {Case{"development", "DEV0123456789ABCDEF0123456789A", "DEVFEDCBA9876543210FEDCBA98765"},
          Case{"production", "0123456789ABCDEF0123456789ABCD", "FEDCBA9876543210FEDCBA98765432"}}) {
        SCOPED_TRACE(c.build);
        fw::MainLoop loop;
        fw::LocalPushNotifications push(loop, std::make_shared<fw::ServiceScript>());
        auto& service = PushService::instance();
        service.reset();
        service.setPushNotifications(&push);
        // The arguments go iOS then Android, the reverse of the order in which they are
        // configured. The configuration checks below would catch a swap.
        service.init(c.ios, c.android, sender);
        EXPECT_TRUE(service.isStarted());
        EXPECT_TRUE(push.isStarted());
        EXPECT_EQ(push.calls(), (std::vector<std::string>{"configure androidApiKey", "configure iosApiKey",
                                                          "configure senderId", "start"}));
        EXPECT_EQ(push.configuration().iosApiKey, c.ios);
        EXPECT_EQ(push.configuration().androidApiKey, c.android);
        EXPECT_EQ(push.configuration().senderId, sender);
        // The call log names the settings that were given, and must not contain the key values.
        for (const auto& call : push.calls()) {
            EXPECT_EQ(call.find(c.ios), std::string::npos);
            EXPECT_EQ(call.find(c.android), std::string::npos);
        }
        // The service points at this pass's local `push`, so it must let go before the pass ends.
        service.reset();
    }
}

TEST(PushServiceTest, WithoutAPushServiceNothingStarts) {
    auto& service = PushService::instance();
    service.reset();
    // With nothing to start, init() returns quietly and leaves the service stopped.
    service.init("a", "b", "c");
    EXPECT_FALSE(service.isStarted());
}

}  // namespace
}  // namespace zindo
