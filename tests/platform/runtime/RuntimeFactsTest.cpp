/*
 * Covers small services that tell the game about its surroundings: a persistent device id, screen
 * size in inches, read access to the app folder, settings from JSON and the opening of addresses.
 * The tests are independent of each other; those that need files use a scratch folder, and
 * asynchronous reads deliver their results through a main loop that the test pumps by hand.
 */
#include <gtest/gtest.h>

#include "platform/runtime/AppFolder.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceId.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "platform/runtime/Settings.h"
#include "support/ScratchFolder.h"

namespace {

using zindo::test::ScratchFolder;

TEST(DeviceIdTest, MadeOnceAndKeptAcrossRestarts) {
    ScratchFolder dir;
    std::string first;
    {
        fw::LocalStorage storage(dir.path());
        first = fw::DeviceId::get(storage);
        EXPECT_TRUE(fw::DeviceId::isUuid(first)) << first;
        // In the 8-4-4-4-12 layout, with dashes at positions 8 and 13, position 14 is the first
        // digit of the third group, which carries the version.
        EXPECT_EQ(first[14], '4');  // version 4
        EXPECT_EQ(fw::DeviceId::get(storage), first);
    }
    fw::LocalStorage restarted(dir.path());
    EXPECT_EQ(fw::DeviceId::get(restarted), first);
    EXPECT_NE(fw::DeviceId::makeUuid(), fw::DeviceId::makeUuid());

    // A damaged stored value is replaced by a fresh id rather than handed out.
    restarted.getLocal(fw::DeviceId::kObjectName)->data()[fw::DeviceId::kKey] = "not-a-uuid";
    std::string replaced = fw::DeviceId::get(restarted);
    EXPECT_TRUE(fw::DeviceId::isUuid(replaced));
    EXPECT_NE(replaced, first);
}

TEST(DeviceTest, DiagonalFromPixelsAndDensity) {
    fw::Device device;
    device.setScreenSize(1280, 800);
    device.setDpi(160);
    // The diagonal is sqrt(1280² + 800²), about 1509.4 pixels, and divided by 160 dots per inch
    // gives 9.434. The second screen has about 2202.9 pixels at 440, hence 5.006.
    EXPECT_NEAR(device.diagonalInches(), 9.434, 0.001);
    device.setScreenSize(1920, 1080);
    device.setDpi(440);
    EXPECT_NEAR(device.diagonalInches(), 5.006, 0.001);
    // The density is the divisor, so zero is refused when it is set.
    EXPECT_THROW(device.setDpi(0), std::invalid_argument);
}

TEST(AppFolderTest, ReadsInsideTheFolderOnlyAndAsynchronously) {
    ScratchFolder dir;
    ScratchFolder::writeFile(dir / "data/levels.json", "{}");
    fw::AppFolder app(dir.path());
    EXPECT_TRUE(app.exists("data/levels.json"));
    EXPECT_FALSE(app.exists("data/none.json"));
    EXPECT_EQ(app.readText("data/levels.json"), "{}");
    EXPECT_FALSE(app.readBytes("data").has_value());  // a folder is not a file
    // The second path starts inside the folder but climbs out of it. Such paths throw, unlike a
    // missing file, which gives an empty result.
    for (const char* outside : {"../secret", "data/../../x", "/etc/passwd", ""}) {
        EXPECT_THROW(app.readBytes(outside), std::invalid_argument) << outside;
    }

    fw::MainLoop loop;
    // The outer optional tells whether the callback has run, the inner one whether the file could
    // be read. Both must be empty before the pump, and afterwards the missing file has a filled
    // outer and an empty inner value.
    std::optional<std::optional<fw::AppFolder::Bytes>> got, missing;
    app.readAsync("data/levels.json", loop,
                  [&](std::optional<fw::AppFolder::Bytes> b) { got = std::move(b); });
    app.readAsync("nope", loop, [&](std::optional<fw::AppFolder::Bytes> b) { missing = std::move(b); });
    EXPECT_FALSE(got.has_value());
    loop.pump(0);
    ASSERT_TRUE(got.has_value() && got->has_value());
    EXPECT_EQ(std::string((*got)->begin(), (*got)->end()), "{}");
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->has_value());
}

TEST(SettingsTest, RolesDefaultEmptyAndValuesNeverInErrors) {
    auto settings = fw::Settings::fromJsonText(R"({"AD_PUBLISHER_ID": "K3Y-SECRET", "FB_APP_ID": 1234})");
    EXPECT_EQ(settings.get("AD_PUBLISHER_ID"), "K3Y-SECRET");
    // A JSON number is accepted and handed out as text.
    EXPECT_EQ(settings.get("FB_APP_ID"), "1234");
    EXPECT_EQ(settings.get("PUSH_ANDROID_SENDER_ID"), "");
    try {
        fw::Settings::fromJsonText(R"({"PUSH_IOS_PROD_APIKEY": ["S3CR3T-VALUE"]})", "settings.json");
        FAIL() << "a non-text value was accepted";
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("PUSH_IOS_PROD_APIKEY"), std::string::npos);
        // The error names the key so the mistake can be found, but must not repeat the value,
        // since messages may end up in logs.
        EXPECT_EQ(what.find("S3CR3T"), std::string::npos) << what;
    }
    EXPECT_THROW(fw::Settings::fromJsonText("[1]"), std::runtime_error);
}

TEST(UrlOpenerTest, RecordsAcceptableAddressesOnly) {
    fw::RecordingUrlOpener opener;
    EXPECT_TRUE(opener.open("market://details?id=com.example.game"));
    EXPECT_TRUE(opener.open("https://example.org/dialog/feed?app_id=1&link=x"));
    // Besides blanks and a line break inside the address, this covers an empty scheme and one
    // starting with a digit, which URI syntax forbids.
    for (const char* bad :
         {"", "no scheme", "https://a b", "https://x\n; rm -rf /", ":nothing", "1http://x"}) {
        EXPECT_FALSE(opener.open(bad)) << bad;
    }
    EXPECT_EQ(opener.opened().size(), 2u);
}

}  // namespace
