/*
 * Checks how AnalyticsTracker turns calls made on Logs into calls on an analytics service.
 * RecordingAnalytics stands in for the service and writes each call as a line of text, so a test
 * compares whole sequences. Its open flag follows startSession() and endSession(), which gives the
 * tracker a truthful answer to isSessionOpen().
 */
#include "utils/logger/trackers/AnalyticsTracker.h"

#include <gtest/gtest.h>

#include "utils/logger/Logs.h"

namespace zindo {
namespace {

// An analytics service that writes down every call.
class RecordingAnalytics : public fw::Analytics {
public:
    void setAppVersion(const std::string& version) override { calls.push_back("version " + version); }
    void startSession(const std::string& appKey) override {
        calls.push_back("start " + appKey);
        open = true;
    }
    void endSession() override {
        calls.push_back("end");
        open = false;
    }
    bool isSessionOpen() const override { return open; }
    void logEvent(const std::string& name, const nlohmann::json& params) override {
        calls.push_back("event " + name + " " + params.dump());
    }
    void startTimedEvent(const std::string& name, const nlohmann::json& params) override {
        calls.push_back("timed " + name + " " + params.dump());
    }
    void endTimedEvent(const std::string& name, const nlohmann::json& params) override {
        calls.push_back("endTimed " + name + " " + params.dump());
    }
    void logError(const std::string& name, const std::string& message) override {
        calls.push_back("error " + name + " " + message);
    }

    std::vector<std::string> calls;
    bool open = false;
};

using Calls = std::vector<std::string>;

class AnalyticsTrackerTest : public ::testing::Test {
protected:
    // Logs is a singleton, so trackers and records left by another test are dropped first.
    void SetUp() override { Logs::getInstance().reset(); }
    // The tracker forwards to analytics, a member of this fixture, so it has to leave the log
    // before the fixture is destroyed.
    void TearDown() override { Logs::getInstance().reset(); }
    RecordingAnalytics analytics;
};

TEST_F(AnalyticsTrackerTest, OpensItsSessionOnceAndForwardsWhileOpen) {
    auto tracker = std::make_shared<AnalyticsTracker>("ABCDEFGHIJ0123456789", "1.0.3", analytics);
    Logs& logs = Logs::getInstance();
    logs.addTracker(tracker);  // the default activation finds the session already open
    // Creating the tracker opens the session, and the version is sent before the start. Activation
    // by addTracker() adds no second pair.
    EXPECT_EQ(analytics.calls, (Calls{"version 1.0.3", "start ABCDEFGHIJ0123456789"}));

    analytics.calls.clear();
    logs.logEvent("Screen_title");
    logs.logTimeBasedEvent("add_incent_displaying", {{"position", "shop"}});
    // A stop carries no data, which shows up as null in the recorded line, whereas an event
    // without data is sent as an empty object.
    logs.stopTimeBasedEvent("add_incent_displaying");
    logs.logError("id:none msg:x stack:none", "Uncaught Error");
    EXPECT_EQ(
        analytics.calls,
        (Calls{"event Screen_title {}", R"(timed add_incent_displaying {"position":"shop"})",
               "endTimed add_incent_displaying null", "error id:none msg:x stack:none Uncaught Error"}));
}

TEST_F(AnalyticsTrackerTest, BackgroundEndsTheSessionAndTheReturnStartsANewOne) {
    auto tracker = std::make_shared<AnalyticsTracker>("KEY", "2.1", analytics);
    Logs& logs = Logs::getInstance();
    logs.addTracker(tracker);
    analytics.calls.clear();

    logs.deactivateTrackers();
    logs.deactivateTrackers();  // already closed: nothing
    logs.logEvent("inBackground");
    // The service does not hear of this start, but Logs still marks the event as running. That is
    // why the stop further down is accepted and does not throw.
    logs.logTimeBasedEvent("playGame", nlohmann::json::object());
    EXPECT_EQ(analytics.calls, (Calls{"end"}));
    EXPECT_EQ(logs.getEvent("inBackground").size(), 1u);  // still recorded by the log

    // The return opens a fresh session, so the version is sent again ahead of the start.
    logs.activateTrackers();
    logs.logEvent("back");
    logs.stopTimeBasedEvent("playGame");  // started while closed, stopped while open: the stop reaches it
    EXPECT_EQ(analytics.calls,
              (Calls{"end", "version 2.1", "start KEY", "event back {}", "endTimed playGame null"}));
}

}  // namespace
}  // namespace zindo
