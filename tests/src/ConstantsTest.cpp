/*
 * Checks the program-wide constants: the stage size, the price and upgrade tables, and the
 * settings loaded from JSON, from application settings or from a file. These values are static and
 * shared by the whole test program, so a test that changes them has to put them back. The stage
 * test restores the size itself, and the settings tests share a fixture that resets after each
 * one. Loading is checked to be all or nothing, with errors that name the key or file at fault.
 */
#include "Constants.h"

#include <gtest/gtest.h>

#include <fstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/runtime/Settings.h"

#include "support/TraceCapture.h"

namespace zindo {
namespace {

static_assert(!std::is_default_constructible_v<Constants>, "Constants holds only static entries");

TEST(ConstantsTest, StartsWithDefaultStageAndEmptySettings) {
    EXPECT_EQ(Constants::STAGE_WIDTH, 480);
    EXPECT_EQ(Constants::STAGE_HEIGHT, 320);
    EXPECT_EQ(Constants::VERSION_NUMBER, "");
    EXPECT_EQ(Constants::AD_PUBLISHER_ID, "");
    EXPECT_EQ(Constants::PUSH_IOS_PROD_APIKEY, "");
    EXPECT_EQ(Constants::XITI_HIT_URL, "");
    EXPECT_EQ(Constants::FB_APP_ID, 0);
}

// Only setStageSize writes the stage size.
static_assert(!std::is_assignable_v<decltype((Constants::STAGE_WIDTH)), std::int32_t>);
// The double parentheses matter: they give the type of the expression as an lvalue. With single
// ones a plain integer type would be tested, which is never assignable as a temporary, and the
// check would pass even for a writable variable.
static_assert(!std::is_assignable_v<decltype((Constants::STAGE_HEIGHT)), std::int32_t>);

TEST(ConstantsTest, SetStageSizeIsReadThroughTheConstantsAndRefusesEmptySizes) {
    // Copied by value, so the old size survives the change below and can be put back at the end.
    const auto width = Constants::STAGE_WIDTH;
    const auto height = Constants::STAGE_HEIGHT;
    Constants::setStageSize(569, 300);
    EXPECT_EQ(Constants::STAGE_WIDTH, 569);
    EXPECT_EQ(Constants::STAGE_HEIGHT, 300);
    // Both refused widths and the valid 480 differ from 569, so a width written before the height
    // is checked would be noticed.
    for (const auto& [w, h] : {std::pair{0, 320}, std::pair{480, 0}, std::pair{-1, 320}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_THROW(Constants::setStageSize(w, h), std::invalid_argument);
        EXPECT_EQ(Constants::STAGE_WIDTH, 569) << "a refused size changes nothing";
    }
    // The expectations above do not end the test when they fail, so the size is restored for later
    // tests in that case too.
    Constants::setStageSize(width, height);
}

TEST(ConstantsTest, StageWidthForScreens) {
    // The width is the one that keeps the screen's proportions at a stage height of 320: 854 x 480
    // gives 320 x 854 / 480 = 569.33, so 569, and 2400 x 1080 gives 711.11, so 711. Zero height
    // needs its own answer, as converting an infinite value to an integer is undefined.
    const struct {
        double w, h;
        std::int32_t width;
    } cases[] = {{854, 480, 569}, {800, 480, 533},   {960, 640, 480}, {480, 320, 480},
                 {640, 320, 640}, {2400, 1080, 711}, {1080, 0, 0}};  // no height: no finite width, 0
    for (const auto& c : cases) {
        EXPECT_EQ(Constants::stageWidthFor(c.w, c.h), c.width) << c.w << "x" << c.h;
    }
}

TEST(ConstantsTest, PricesAndUpgradeTables) {
    const struct {
        std::int32_t revive;
        // The price doubles from 150 to 600 over three revives, then stays at 1000 from the fourth
        // on.
        std::int32_t price;
    } revives[] = {{1, 150}, {2, 300}, {3, 600}, {4, 1000}, {5, 1000}, {6, 1000}};
    for (const auto& c : revives) {
        EXPECT_EQ(Constants::revivePrice(c.revive), c.price) << "revive " << c.revive;
    }
    EXPECT_EQ(Constants::payableCheckpointPrice("3_2"), 800);
    EXPECT_EQ(Constants::payableCheckpointPrice("1_0"), 200);
    EXPECT_EQ(Constants::payableCheckpointPrice("9_4"), 1500);
    EXPECT_THROW(Constants::payableCheckpointPrice("0_1"), std::invalid_argument);
    EXPECT_THROW(Constants::payableCheckpointPrice(""), std::invalid_argument);
    EXPECT_EQ(Constants::MAGNET_RADIUS[5], 80);
    EXPECT_EQ(Constants::MAGNET_RADIUS[0], 20);
    EXPECT_DOUBLE_EQ(Constants::DIAMAND_PROBABILITY[5], 0.1);
    EXPECT_DOUBLE_EQ(Constants::DIAMAND_PROBABILITY[0], 0.001);
    // Six entries, so 5 is the last valid index.
    EXPECT_EQ(Constants::MAGNET_RADIUS.size() - 1, 5u);
}

class ConstantsSettingsTest : public ::testing::Test {
protected:
    // Runs after a failed test as well, so loaded values do not leak into tests that expect empty
    // settings.
    void TearDown() override { Constants::resetSettings(); }
};

TEST_F(ConstantsSettingsTest, LoadsSettingsByRoleWithoutTracingThem) {
    test::TraceCapture trace;
    // Covers text and number entries together, plus an unknown key, which is passed over without
    // an error. The number is too large for 32 bits but exact in a double, so it can be compared
    // with ==.
    Constants::loadSettings({{"AD_PUBLISHER_ID", "0123456789abcdef0123456789abcdef"},
                             {"PUSH_ANDROID_SENDER_ID", "123456789012"},
                             {"FB_APP_ID", 1234567890123.0},
                             {"XITI_HIT_URL", "http://collector.test/hit.xiti"},
                             {"SOMETHING_ELSE", 3}});
    EXPECT_EQ(Constants::AD_PUBLISHER_ID, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Constants::PUSH_ANDROID_SENDER_ID, "123456789012");
    EXPECT_EQ(Constants::FB_APP_ID, 1234567890123.0);
    EXPECT_EQ(Constants::XITI_HIT_URL, "http://collector.test/hit.xiti");
    EXPECT_EQ(Constants::ORVID_APPLE_ID, "");  // absent keys stay empty
    // Searches for the first half of the value, so a shortened trace of it would be found too.
    EXPECT_EQ(trace.joined().find("0123456789abcdef"), std::string::npos);
}

TEST_F(ConstantsSettingsTest, WrongTypeNamesTheKeyNotTheValueAndChangesNothing) {
    Constants::loadSettings({{"GET_GAME_URL", "http://short.test/z"}});
    try {
        // One good entry and one of the wrong type go in together. The old URL must still be there
        // afterwards, which shows that the types are checked before anything is stored.
        Constants::loadSettings({{"GET_GAME_URL", "http://other.test"}, {"AD_PUBLISHER_ID", 42}});
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("AD_PUBLISHER_ID"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find("42"), std::string::npos);
    }
    EXPECT_EQ(Constants::GET_GAME_URL, "http://short.test/z");
    EXPECT_THROW(Constants::loadSettings({{"FB_APP_ID", "123"}}), std::runtime_error);
}

TEST_F(ConstantsSettingsTest, FromTheApplicationSettings) {
    fw::Settings settings = fw::Settings::fromJsonText(
        R"({"PUSH_IOS_DEV_APIKEY": "DEV0123456789ABCDEF0123456789A", "FB_APP_ID": 123456789012345})");
    Constants::loadSettings(settings);
    EXPECT_EQ(Constants::PUSH_IOS_DEV_APIKEY, "DEV0123456789ABCDEF0123456789A");
    EXPECT_EQ(Constants::FB_APP_ID, 123456789012345.0);
    // The text starts with digits, so a conversion that stopped at the first bad character would
    // yield 12. The load must throw instead and keep the earlier number.
    settings.set("FB_APP_ID", "12ab");
    EXPECT_THROW(Constants::loadSettings(settings), std::runtime_error);
    EXPECT_EQ(Constants::FB_APP_ID, 123456789012345.0);
}

TEST_F(ConstantsSettingsTest, SettingsFile) {
    const auto dir = std::filesystem::temp_directory_path() / "zindo_constants_test";
    std::filesystem::create_directories(dir);
    Constants::loadSettingsFile(dir / "absent.json");  // no file: defaults
    EXPECT_EQ(Constants::MEDIAMETRIE_URL, "");
    {
        // The stream is a temporary, closed and flushed at the end of the statement, so the file
        // is complete before it is loaded.
        std::ofstream(dir / "good.json")
            << R"({"MEDIAMETRIE_URL": "http://ping.test/mdmdt/zindohopaid/android"})";
        std::ofstream(dir / "bad.json") << "{ not json";
    }
    Constants::loadSettingsFile(dir / "good.json");
    EXPECT_EQ(Constants::MEDIAMETRIE_URL, "http://ping.test/mdmdt/zindohopaid/android");
    try {
        Constants::loadSettingsFile(dir / "bad.json");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zindo
