// Timed events started and stopped from handlers: a misuse is reported to the log, never thrown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/RecordingTracker.h"
#include "utils/logger/Logs.h"
#include "utils/logger/TimedEvent.h"

namespace zindo {
namespace {

using Lines = std::vector<std::string>;

TEST(TimedEventTest, ASecondStartOrAStopOfNothingIsReportedNotThrown) {
    auto& log = Logs::getInstance();
    log.reset();
    auto tracker = std::make_shared<test::RecordingTracker>();
    log.addTracker(tracker);
    struct Step {
        const char* what;
        // A plain function pointer, which the lambdas convert to because they capture nothing; the
        // event names are therefore written inside them.
        bool (*call)();
        bool done;
    };
    // The order matters, since each step builds on the state left by the one before: "start again"
    // is refused only because "start" succeeded.
    const Step steps[] = {
        {"start",
         [] {
             return TimedEvent::start("video", {{"position", "reviveBtn"}});
         },
         true},
        {"start again", [] { return TimedEvent::start("video"); }, false},
        {"stop", [] { return TimedEvent::stop("video"); }, true},
        {"stop again", [] { return TimedEvent::stop("video"); }, false},
        {"stop another", [] { return TimedEvent::stop("other"); }, false},
    };
    for (const Step& s : steps) {
        bool done = false;
        EXPECT_NO_THROW(done = s.call()) << s.what;
        EXPECT_EQ(done, s.done) << s.what;
    }
    TimedEvent::stopIfRunning("video");  // nothing runs: silent
    // The leading "activate" comes from addTracker(). Each refused call shows up as one logError
    // line and as a false result, and the final stopIfRunning() adds nothing.
    EXPECT_EQ(tracker->calls, (Lines{"activate", "start video {\"position\":\"reviveBtn\"}",
                                     "logError timedEvent started twice: video", "stop video null",
                                     "logError timedEvent stopped while not running: video",
                                     "logError timedEvent stopped while not running: other"}));
    EXPECT_FALSE(log.isRunning("video"));
    // Takes the local tracker out of the shared log, so later tests do not write to it.
    log.reset();
}

}  // namespace
}  // namespace zindo
