/*
 * Exercises the Facebook wrapper on SocialTestBed, a scripted network whose outcomes and delays a
 * test chooses and whose time moves through bed.seconds(). The usual course is to set the session
 * and script, start the bed, issue requests, then let time pass so that answers or time-outs
 * arrive. The guard tests show what is refused without a network, a session or a valid id. The
 * rest cover event order, traces, the 30-second limit, permission answers, the login before a
 * post, the request queue, and how requests and events are built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/facebook/Facebook.h"
#include "services/facebook/FacebookEvent.h"
#include "tests/src/orvid/services/facebook/SocialTestBed.h"

namespace zindo {
namespace {

using Json = nlohmann::json;
using Lines = std::vector<std::string>;

// Keeps the matching lines in their order, so that a test can count or compare one kind of trace
// and ignore the others.
Lines linesWith(const Lines& lines, const std::string& part) {
    Lines out;
    for (const auto& l : lines) {
        if (l.find(part) != std::string::npos) {
            out.push_back(l);
        }
    }
    return out;
}

// Counts the activity events of the wrapper.
struct Activity {
    explicit Activity(Facebook& fb) {
        for (const auto& type : {Facebook::FB_SENT, Facebook::FB_RECEIVED, Facebook::FB_ERROR}) {
            fb.eventDispatcher.addEventListener(type, [this, type](fw::Event&) { seen.push_back(type); });
        }
    }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), type));
    }
    Lines seen;
};

// Each request operation, called with callbacks that count; returns whether it was issued.
struct Operation {
    const char* name;
    // Success and failure raise the same counter, so a value of 1 means exactly one answer of
    // either kind.
    std::function<bool(Facebook&, int& calls)> run;
};

// The guard tests run this one table in three settings: no network, no session, open session. An
// operation added here is checked in each of them. The last two take no callback, so their counter
// stays at 0.
const Operation kOperations[] = {
    {"getMyProfile",
     [](Facebook& fb, int& calls) {
         return fb.getMyProfile([&](const Json&) { ++calls; }, [&](const std::optional<Json>&) { ++calls; });
     }},
    {"getFriendsFacebook",
     [](Facebook& fb, int& calls) {
         return fb.getFriendsFacebook([&](const std::vector<Facebook::FriendItem>&) { ++calls; },
                                      [&] { ++calls; });
     }},
    {"getScores",
     [](Facebook& fb, int& calls) {
         return fb.getScores([&](const std::string&) { ++calls; }, [&](const std::string&) { ++calls; });
     }},
    {"getRequests",
     [](Facebook& fb, int& calls) { return fb.getRequests([&](const std::string&) { ++calls; }); }},
    {"deleteRequest",
     [](Facebook& fb, int& calls) { return fb.deleteRequest("50001", [&](bool) { ++calls; }); }},
    {"beatFriend", [](Facebook& fb, int&) { return fb.beatFriend("10002"); }},
    {"finishRace", [](Facebook& fb, int&) { return fb.finishRace(120); }},
};

TEST(FacebookGuards, WithoutTheNetworkEveryRequestIsRefusedWithATraceAndAnError) {
    // The false argument gives a bed without the network.
    orvid::test::SocialTestBed bed(false);
    bed.start();
    auto& fb = Facebook::getInstance();
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        Activity activity(fb);
        bed.trace.lines.clear();
        int calls = 0;
        EXPECT_FALSE(op.run(fb, calls));
        // Goes past the 30-second limit, so a wait that was started by mistake would show itself
        // through its failure callback.
        bed.seconds(31);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(activity.count(Facebook::FB_ERROR), 1);
        EXPECT_EQ(linesWith(bed.trace.lines, "Facebook not supported").size(), 1u);
        // These listeners write into this pass's `activity`, so they are removed before it goes
        // out of scope.
        fb.eventDispatcher.removeEventListeners();
    }
    Activity activity(fb);
    EXPECT_FALSE(fb.isAuthenticated()) << "no network: not logged in (rankings must not wait for ever)";
    EXPECT_FALSE(fb.isPermissionGranted("publish_actions"));
    // One error from each of the two questions just asked. The count is taken before login() is
    // called.
    EXPECT_EQ(activity.count(Facebook::FB_ERROR), 2);
    EXPECT_EQ(fb.login(), 0u);
}

TEST(FacebookGuards, WithoutASessionEveryRequestReturnsAtOnceAndCallsNothing) {
    orvid::test::SocialTestBed bed;
    bed.start();
    auto& fb = Facebook::getInstance();
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        int calls = 0;
        EXPECT_FALSE(op.run(fb, calls));
        bed.seconds(31);
        EXPECT_EQ(calls, 0);
    }
    // The single call is the one made when the bed starts, so none of the refused operations
    // reached the network.
    EXPECT_TRUE(bed.social->calls().size() == 1u && bed.social->calls()[0] == "init") << "nothing sent";
    EXPECT_FALSE(fb.isPermissionGranted("publish_actions"));
    EXPECT_FALSE(fb.isAuthenticated());
}

TEST(FacebookGuards, WithASessionEveryRequestIsAnsweredExactlyOnce) {
    orvid::test::SocialTestBed bed;
    // The permission is granted beforehand because the request built by beatFriend asks for
    // publish_actions.
    bed.configure({{"sessionOpen", true}, {"granted", {"publish_actions"}}});
    bed.start();
    auto& fb = Facebook::getInstance();
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        int calls = 0;
        EXPECT_TRUE(op.run(fb, calls));
        bed.seconds(1);
        const bool awaited = std::string(op.name) != "beatFriend" && std::string(op.name) != "finishRace";
        EXPECT_EQ(calls, awaited ? 1 : 0);
    }
}

TEST(FacebookGuards, UnsafeIdsNeverReachAGraphPath) {
    orvid::test::SocialTestBed bed;
    bed.configure({{"sessionOpen", true}, {"granted", {"publish_actions"}}});
    bed.start();
    auto& fb = Facebook::getInstance();
    // The refused ids are an empty one, pieces of a path, a letter, a space and a run of 33
    // digits. 32 digits, checked below, is the longest accepted length.
    for (const char* id : {"", "../me", "me/scores", "12a", "1 2", "123456789012345678901234567890123"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Facebook::isValidId(id));
        EXPECT_FALSE(fb.deleteRequest(id));
        EXPECT_FALSE(fb.beatFriend(id));
    }
    EXPECT_TRUE(Facebook::isValidId("12345678901234567890123456789012"));
    // The id becomes the graph path of a delete, so the check has to come before anything is sent.
    EXPECT_EQ(bed.socialCalls("graph"), 0);
}

TEST(FacebookEvents, TheActivityEventComesFirstThenThePassedOnEventThenTheWaitingOperation) {
    orvid::test::SocialTestBed bed;
    bed.configure({{"sessionOpen", true}, {"granted", {"publish_actions"}}});
    bed.start();
    auto& fb = Facebook::getInstance();
    Lines order;
    fb.eventDispatcher.addEventListener(Facebook::FB_RECEIVED,
                                        [&](fw::Event&) { order.push_back("fb_received"); });
    fb.eventDispatcher.addEventListener(FacebookEvent::FB_REQUEST_RESPONSE, [&](fw::Event& e) {
        // A cast to a reference throws when the event is of another type, so a wrong event cannot
        // slip through as a null pointer.
        auto& event = dynamic_cast<FacebookEvent&>(e);
        order.push_back("requestResponse " + event.graphPath);
    });
    fb.scorePostedSignal.add([&] { order.push_back("scorePosted"); });
    fb.postScore(321, [&](const Json& reply) { order.push_back(std::string("success ") + reply.dump()); });
    bed.seconds(1);
    // A second fb_received comes after the passed-on event, then the signal, then the caller's own
    // callback. Code in that callback can therefore count on the signal's listeners having run.
    EXPECT_EQ(order, (Lines{"fb_received", "requestResponse me/scores", "fb_received", "scorePosted",
                            "success {\"success\":true}"}));
}

TEST(FacebookEvents, TracesCarryTypesPathsAndCodesButNoReplyBody) {
    orvid::test::SocialTestBed bed;
    bed.configure({{"sessionOpen", true}});
    bed.start();
    auto& fb = Facebook::getInstance();
    fb.getMyProfile([](const Json&) {});
    // Meant for the graph call of getScores(), since the profile has a script entry of its own.
    // The message holds a made-up token: the trace must show the code, 190, and not the text.
    bed.script->once("social.graph", fw::ServiceOutcome::Failure, -1,
                     {{"errorCode", 190}, {"errorMessage", "token EAAB123 expired"}});
    fb.getScores([](const std::string&) {});
    bed.seconds(1);
    const auto all = bed.trace.joined();
    EXPECT_NE(all.find("requestResponse me"), std::string::npos);
    EXPECT_NE(all.find("errorCode 190"), std::string::npos);
    EXPECT_EQ(all.find("Camille"), std::string::npos) << "no reply data in the trace";
    EXPECT_EQ(all.find("EAAB123"), std::string::npos) << "no error message (it may hold a token)";
}

TEST(FacebookTimeOuts, AProfileAnsweredAfter29SecondsSucceedsOnceAndNoTimeOutFollows) {
    orvid::test::SocialTestBed bed;
    bed.configure({{"sessionOpen", true}});
    // 29 seconds is just inside the limit of 30. Running on to 40 would bring out a time-out that
    // was not cancelled by the answer.
    bed.script->once("social.profile", fw::ServiceOutcome::Success, 29000);
    bed.start();
    int successes = 0;
    int failures = 0;
    // Adds 1 only when the id matches, so a wrong profile would leave the count at 0.
    Facebook::getInstance().getMyProfile([&](const Json& p) { successes += p["id"] == "10001"; },
                                         [&](const std::optional<Json>&) { ++failures; });
    bed.seconds(40);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

// Every awaited operation gives up after 30 s of silence through its failure path; the late answer is
// dropped.
struct SilenceCase {
    const char* name;
    // The part of the script entry after "social.": "graph" stands for "social.graph".
    const char* call;
    std::function<void(Facebook&, Lines&)> run;
};

TEST(FacebookTimeOuts, ThirtySecondsOfSilenceEndEveryWaitThroughItsFailureAndALateAnswerIsDropped) {
    const SilenceCase cases[] = {
        {"profile", "profile",
         [](Facebook& fb, Lines& got) {
             fb.getMyProfile(
                 [&](const Json&) { got.push_back("success"); },
                 [&](const std::optional<Json>& e) { got.push_back(e ? "error record" : "no error"); });
         }},
        {"friends", "friends",
         [](Facebook& fb, Lines& got) {
             fb.getFriendsFacebook([&](const auto&) { got.push_back("success"); },
                                   [&] { got.push_back("failure"); });
         }},
        {"scores", "graph",
         [](Facebook& fb, Lines& got) {
             fb.getScores([&](const std::string&) { got.push_back("success"); },
                          [&](const std::string& t) { got.push_back("failure '" + t + "'"); });
         }},
        {"post", "graph",
         [](Facebook& fb, Lines& got) {
             fb.postScore(
                 5, [&](const Json&) { got.push_back("success"); },
                 [&](const std::string&) { got.push_back("failure"); });
         }},
        {"permissions", "requestPublishPermissions",
         [](Facebook& fb, Lines& got) {
             fb.requestPermissions(
                 "publish_actions", [&] { got.push_back("success"); }, [&] { got.push_back("failure"); });
         }},
        {"refresh", "refreshPermissions",
         [](Facebook& fb, Lines& got) { fb.refreshPermissions([&] { got.push_back("done"); }); }},
        {"delete", "graph",
         [](Facebook& fb, Lines& got) {
             fb.deleteRequest("50001", [&](bool ok) { got.push_back(ok ? "deleted" : "not deleted"); });
         }},
    };
    // Matched to the cases by position, so both lists must keep the same order and length. On a
    // time-out the profile gets no error record and the scores an empty text. The refresh has one
    // callback, which runs then too.
    const Lines expected[] = {{"no error"}, {"failure"}, {"failure ''"}, {"failure"},
                              {"failure"},  {"done"},    {"not deleted"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A new bed for each case, so no script entry or waiting request carries over.
        orvid::test::SocialTestBed bed;
        bed.configure({{"sessionOpen", true}, {"granted", {"publish_actions"}}});
        // The answer is due at 45 seconds. The checks fall at 29.5, where nothing may have
        // happened, at 30.5, where the failure must have come, and at 50.5, where the late success
        // must have added nothing.
        bed.script->once(std::string("social.") + cases[i].call, fw::ServiceOutcome::Success, 45000);
        bed.start();
        Lines got;
        cases[i].run(Facebook::getInstance(), got);
        bed.seconds(29.5);
        EXPECT_TRUE(got.empty());
        bed.seconds(1);
        EXPECT_EQ(got, expected[i]);
        bed.seconds(20);  // the answer arrives, too late
        EXPECT_EQ(got, expected[i]);
    }
}

TEST(FacebookPermissions, EachRequestHearsOnlyItsOwnAnswer) {
    orvid::test::SocialTestBed bed;
    bed.configure({{"sessionOpen", true}});
    // The first request is answered after 100 ms and the second after 50 ms, so the answers arrive
    // in reverse. If an answer went to both waiting requests, the first would be refused along
    // with the second.
    bed.script->once("social.requestPublishPermissions", fw::ServiceOutcome::Success, 100);
    bed.script->once("social.requestPublishPermissions", fw::ServiceOutcome::Failure, 50);
    bed.start();
    auto& fb = Facebook::getInstance();
    Lines got;
    fb.requestPermissions(
        "publish_actions", [&] { got.push_back("first granted"); }, [&] { got.push_back("first refused"); });
    fb.requestPermissions(
        "publish_actions", [&] { got.push_back("second granted"); },
        [&] { got.push_back("second refused"); });
    bed.seconds(1);
    EXPECT_EQ(got, (Lines{"second refused", "first granted"}));
}

TEST(FacebookPost, WithoutASessionThePostLogsInOnceThenPosts) {
    struct Case {
        fw::ServiceOutcome login;
        Lines expected;
        int logins;
        int posts;
    };
    // A cancelled, failed or silent login ends the same way: one failure callback and no post.
    // Only a successful login lets the post go out.
    const Case cases[] = {
        {fw::ServiceOutcome::Success, {"success"}, 1, 1},
        {fw::ServiceOutcome::Cancel, {"failure"}, 1, 0},
        {fw::ServiceOutcome::Failure, {"failure"}, 1, 0},
        {fw::ServiceOutcome::Silence, {"failure"}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::toString(c.login));
        orvid::test::SocialTestBed bed;
        // Set for repeated use, so a second login attempt would get the same outcome and show up
        // in the count.
        bed.script->always("social.login", c.login);
        bed.start();
        Lines got;
        Facebook::getInstance().postScore(
            77, [&](const Json&) { got.push_back("success"); },
            [&](const std::string&) { got.push_back("failure"); });
        // Longer than the 30-second limit, so that the silent login has time to give up.
        bed.seconds(35);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(bed.socialCalls("login"), c.logins) << "one re-login at most";
        EXPECT_EQ(bed.socialCalls("graph"), c.posts);
    }
}

TEST(FacebookQueue, RequestsGoOneAfterAnotherWhateverTheirOutcomeAndEqualRequestsAreQueuedOnce) {
    orvid::test::SocialTestBed bed;
    bed.configure(
        {{"sessionOpen", true},
         {"requests", {{{"id", "50001"}, {"from", "10003"}}, {{"id", "50002"}, {"from", "10004"}}}}});
    // The first request fails after 200 ms, to show that the queue goes on after a failure.
    bed.script->once("social.graph", fw::ServiceOutcome::Failure, 200);  // the first fails
    bed.start();
    auto& fb = Facebook::getInstance();
    // 50002 comes twice and is queued once, so four calls leave three requests.
    for (const char* id : {"50001", "50002", "50003", "50002"}) {
        fb.queueGraphRequest(fb.deleteGraphRequest(id));
    }
    EXPECT_EQ(fb.queuedRequests(), 3u);
    EXPECT_EQ(bed.socialCalls("graph"), 0) << "nothing goes before the queue runs";
    fb.proceedQueue();
    fb.proceedQueue();  // a second run while one request is out changes nothing
    EXPECT_EQ(bed.socialCalls("graph"), 1);
    // Halfway through the first request's 200 ms, so the second must still be waiting.
    bed.seconds(0.1);
    EXPECT_EQ(bed.socialCalls("graph"), 1) << "the second waits for the first's outcome";
    bed.seconds(1);
    EXPECT_EQ(bed.socialCalls("graph"), 3);
    // One line for each request sent, with the number still queued at that moment. The second
    // proceedQueue() call adds no line.
    EXPECT_EQ(linesWith(bed.trace.lines, "proceed Queue"),
              (Lines{"[Facebook] proceed Queue : 3", "[Facebook] proceed Queue : 2",
                     "[Facebook] proceed Queue : 1"}));
    // The end is reported once, after the last outcome, and the queue then counts as stopped.
    EXPECT_EQ(linesWith(bed.trace.lines, "GraphRequestQueue empty").size(), 1u);
    EXPECT_FALSE(fb.isQueueRunning());
}

TEST(FacebookGraphRequest, CustomActionsAndDeletesHaveTheirPathsMethodsAndPermissions) {
    orvid::test::SocialTestBed bed;
    bed.start();
    auto& fb = Facebook::getInstance();
    // The requests here are built and inspected but not sent, so no session is needed.
    const auto beat = fb.beatFriendRequest("10002");
    EXPECT_EQ(beat.graphPath(), "me/zindohop:beat");
    EXPECT_EQ(beat.httpMethod(), "POST");
    EXPECT_EQ(beat.params(), (Json{{"profile", "10002"}}));
    EXPECT_EQ(beat.publishPermissions(), "publish_actions");
    const auto race = fb.finishRaceRequest(1500);
    EXPECT_EQ(race.graphPath(), "me/zindohop:finish");
    // The score travels as text: 1500 becomes "1500".
    EXPECT_EQ((*race.params())["score"], "1500");
    const auto del = fb.deleteGraphRequest("50001");
    EXPECT_EQ(del.graphPath(), "50001");
    EXPECT_EQ(del.httpMethod(), "DELETE");
    // A delete carries no publish permission, unlike the beat action above.
    EXPECT_FALSE(del.publishPermissions().has_value());
    EXPECT_EQ(FBGraphRequest("me").httpMethod(), FBGraphRequest::GET);
}

TEST(FacebookEventCopy, KeepsOnlyTypeTextAndFlags) {
    FacebookEvent e(FacebookEvent::FB_REQUEST_RESPONSE, "{\"a\":1}", true, true);
    // Set after construction, and so not carried over: the copy has an empty path and code 0
    // instead of "me" and 4. A listener that needs them must read the original event.
    e.graphPath = "me";
    e.errorCode = 4;
    const auto copy = e.copy();
    EXPECT_EQ(copy.type(), "requestResponse");
    EXPECT_EQ(copy.jsonData, "{\"a\":1}");
    EXPECT_TRUE(copy.bubbles());
    EXPECT_TRUE(copy.cancelable());
    EXPECT_EQ(copy.graphPath, "");
    EXPECT_EQ(copy.errorCode, 0);
    EXPECT_FALSE(copy.data().has_value());
}

}  // namespace
}  // namespace zindo
