/*
 * Checks Logs: it passes events, timed events and errors to its trackers, keeps records of events
 * that can be queried later, and counts those it is asked to count. The fixture registers two
 * recording trackers, one activated and one not, and replaces the time source with a manual clock
 * so that times and durations are exact. As Logs is a singleton, it is reset before and after each
 * test.
 */
#include "utils/logger/Logs.h"

#include <gtest/gtest.h>

#include "support/RecordingTracker.h"
#include "support/TraceCapture.h"

namespace zindo {
namespace {

using Calls = std::vector<std::string>;

class LogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Logs::getInstance().reset();
        // Moved off zero so that a recorded time of 1000 can be told from a time that was never
        // set.
        clock.advance(1000);
        Logs::getInstance().setTimeSource(&clock);
        Logs::getInstance().addTracker(first);
        Logs::getInstance().addTracker(second, false);
        // Adding the first tracker activated it, which left a line in its calls. It is cleared so
        // that tests see only what they cause themselves.
        first->calls.clear();
    }
    void TearDown() override {
        Logs::getInstance().reset();
        // The clock is a member of the fixture, so Logs must stop pointing at it before it is
        // destroyed.
        Logs::getInstance().setTimeSource(nullptr);
    }

    Logs& logs = Logs::getInstance();
    fw::ManualTimeSource clock;
    std::shared_ptr<test::RecordingTracker> first = std::make_shared<test::RecordingTracker>();
    std::shared_ptr<test::RecordingTracker> second = std::make_shared<test::RecordingTracker>();
    test::TraceCapture trace;
};

TEST_F(LogsTest, EventsReachEveryTrackerAndAreRecorded) {
    logs.logEvent("x");
    logs.logEvent("Btn_play", {{"screen", "title"}});
    const Calls expected{"logEvent x {}", R"(logEvent Btn_play {"screen":"title"})"};
    EXPECT_EQ(first->calls, expected);
    EXPECT_EQ(second->calls, expected);  // added without activation: never activated
    auto records = logs.getEvent("Btn_play");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->getProperty("screen"), "title");
    // Asking for a property the event does not have gives null and does not throw.
    EXPECT_TRUE(records[0]->getProperty("absent").is_null());
    EXPECT_EQ(records[0]->getTime(), 1000);
    EXPECT_TRUE(logs.getEvent("x")[0]->getData().is_object());
    EXPECT_TRUE(logs.getEvent("never").empty());
    EXPECT_EQ(trace.lines.front(), "logEvent:x {}");
}

TEST_F(LogsTest, DataThatIsNotUtf8IsStillLogged) {
    // The byte 0xFF is not valid in UTF-8, and dump() throws on such text by default. Logging has
    // to write it in a way that tolerates the byte, or a bad name would break the caller.
    const nlohmann::json data = {{"name", std::string("bad \xFF byte")}};
    EXPECT_NO_THROW(logs.logEvent("odd", data));
    EXPECT_NO_THROW(logs.logTimeBasedEvent("oddTimed", data));
    EXPECT_EQ(logs.getEvent("odd").size(), 1u);
    EXPECT_EQ(first->calls.size(), 2u);
}

TEST_F(LogsTest, Counters) {
    // The third argument asks for the event to be counted; without it the event is logged and the
    // counter stays as it is.
    logs.logEvent("x", {{"a", 1}}, true);
    logs.logEvent("x", {{"a", 2}}, true);
    logs.logEvent("x");  // not counted
    EXPECT_EQ(logs.getCountInfo("x"), 2);
    // Passing true reads the counter and then clears it: this call still returns 2, the next one
    // 0.
    EXPECT_EQ(logs.getCountInfo("x", true), 2);
    EXPECT_EQ(logs.getCountInfo("x"), 0);
    EXPECT_EQ(logs.getCountInfo("never"), 0);
    logs.countInfo("jump");
    logs.countInfo("jump");
    logs.countInfo("jump");
    logs.resetCountInfo("jump");
    logs.countInfo("jump");
    EXPECT_EQ(logs.getCountInfo("jump"), 1);
}

TEST_F(LogsTest, TimedEventsAndTheirErrors) {
    logs.logTimeBasedEvent("playGame", {{"level", 1}});
    clock.advance(500);
    try {
        // Only one timed event may run under a name. The refused start must leave the running one
        // as it was, with its start time and its level of 1.
        logs.logTimeBasedEvent("playGame", {{"level", 2}});
        FAIL() << "a second start must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "An timeBased Log Event is already running with this name playGame");
    }
    clock.advance(2500);
    logs.stopTimeBasedEvent("playGame");
    try {
        logs.stopTimeBasedEvent("playGame");
        FAIL() << "a second stop must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), " No time based log event was running with this name playGame");
    }
    // The refused start and the refused stop reach no tracker.
    EXPECT_EQ(first->calls, (Calls{R"(start playGame {"level":1})", "stop playGame null"}));
    auto records = logs.getEvent("playGame");
    ASSERT_EQ(records.size(), 1u);
    // getEvent() returns the base record type; the duration exists only on the timed one.
    auto timed = std::dynamic_pointer_cast<const TimeBasedLogEvent>(records[0]);
    ASSERT_TRUE(timed);
    EXPECT_EQ(timed->getTime(), 1000);  // the first start is untouched
    // Started at 1000 and stopped after 500 and 2500 more, at 4000, which makes 3000.
    EXPECT_EQ(timed->getDuration(), 3000);
    EXPECT_EQ(timed->getProperty("level"), 1);
    // The name is free again.
    logs.logTimeBasedEvent("playGame");
    EXPECT_TRUE(logs.isRunning("playGame"));
}

TEST_F(LogsTest, RecordCompletesOnce) {
    TimeBasedLogEvent record("add_incent_displaying", {{"position", "shop"}}, 100);
    // The duration reads -1 until the record is completed; afterwards it is the end minus the
    // start, here 350 - 100 = 250.
    EXPECT_EQ(record.getDuration(), -1);
    record.complete(350);
    EXPECT_EQ(record.getDuration(), 250);
    try {
        record.complete(400);
        FAIL() << "a second completion must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "LogEvent already completed :add_incent_displaying");
    }
    EXPECT_EQ(record.getDuration(), 250);
}

TEST_F(LogsTest, ErrorsAreForwardedButNotRecorded) {
    logs.logError("id:none msg:boom stack:none", "Uncaught Error");
    EXPECT_EQ(first->calls, (Calls{"logError id:none msg:boom stack:none Uncaught Error"}));
    EXPECT_TRUE(logs.getEvent("id:none msg:boom stack:none").empty());
    EXPECT_EQ(trace.lines.back(), "logError:id:none msg:boom stack:none Uncaught Error");
}

TEST_F(LogsTest, TrackerListAndActivation) {
    logs.deactivateTrackers();
    logs.activateTrackers();
    EXPECT_EQ(first->calls, (Calls{"deactivate", "activate"}));
    // The second tracker was never activated, yet it is deactivated along with the first: Logs
    // does not track who is active.
    EXPECT_EQ(second->calls, (Calls{"deactivate", "activate"}));
    logs.removeTracker(second);
    logs.removeTracker(second);  // not in the list any more: nothing happens
    logs.logEvent("y");
    EXPECT_EQ(second->calls.size(), 2u);
    EXPECT_EQ(first->calls.back(), "logEvent y {}");
}

// A tracker that removes itself while it is being told: the walk goes on with the list it started with.
class SelfRemovingTracker : public test::RecordingTracker {
public:
    void logEvent(const std::string& name, const nlohmann::json& data) override {
        // Records the call first, so the test can see that it arrived before the removal.
        RecordingTracker::logEvent(name, data);
        Logs::getInstance().removeTracker(self.lock());
    }
    // Weak, because a shared pointer to itself would keep the tracker alive for ever.
    std::weak_ptr<ATracker> self;
};

TEST_F(LogsTest, TrackerRemovedDuringAWalk) {
    // Drops the trackers added by the fixture, so that the one removing itself stands ahead of
    // first in the list.
    logs.reset();
    auto remover = std::make_shared<SelfRemovingTracker>();
    remover->self = remover;
    logs.addTracker(remover, false);
    logs.addTracker(first, false);
    first->calls.clear();
    logs.logEvent("z");
    // The second event goes to first alone. If the removal had disturbed the walk, first would
    // have missed the earlier one.
    logs.logEvent("z");
    EXPECT_EQ(remover->calls.size(), 1u);
    EXPECT_EQ(first->calls, (Calls{"logEvent z {}", "logEvent z {}"}));
}

}  // namespace
}  // namespace zindo
