/*
 * Covers what follows the social login: asking for the publish permission, posting a score,
 * reading the ranking and inviting friends. A test configures the local network and scripts its
 * answers before starting the manager, then lets simulated time pass. The count of network calls
 * is the main evidence, since it shows where a chain of requests stopped. Tables are run with a
 * new test bed for each row, so neither counts nor scripted answers carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/orvid/services/facebook/SocialTestBed.h"

namespace zindo::orvid {
namespace {

using Json = nlohmann::json;
using Titles = std::vector<std::string>;

// The permission step of a first login, by what the network knows and what the player does.
struct PermissionCase {
    const char* name;
    Json social;         // the local network's configuration
    const char* tap;     // "" none, "actionButton" (allow) or "closeButton"
    const char* answer;  // the network's answer to the permission request
    bool popupShown;
    // Counts requests that reach the network, not popups: closing the popup shows it once and
    // sends none.
    int permissionRequests;
    bool bestPosted;
};

// The permission is optional. Refusing it, closing the popup or a failed request costs the player
// the posted best score, but the login still ends in success with the same final popup.
TEST(FacebookManagerPermission, EveryWayThroughThePermissionStepEndsTheLoginInSuccess) {
    const PermissionCase cases[] = {
        {"grantedEarlier", {{"granted", {"publish_actions"}}}, "", "success", false, 0, false},
        {"declinedEarlier", {{"declined", {"publish_actions"}}}, "", "success", false, 0, false},
        {"allowedNow", Json::object(), "actionButton", "success", true, 1, true},
        {"refusedInTheDialog", Json::object(), "actionButton", "cancel", true, 1, false},
        {"requestFailed", Json::object(), "actionButton", "failure", true, 1, false},
        {"popupClosed", Json::object(), "closeButton", "success", true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SocialTestBed bed;
        bed.configure(c.social);
        // The result is dereferenced directly, so the answer in the table has to be a name
        // parseServiceOutcome knows.
        bed.script->always("social.requestPublishPermissions", *fw::parseServiceOutcome(c.answer));
        // Gives the login a best score to post; the value comes back below as the proof that it
        // was sent.
        bed.data->setHighScore(640);
        auto& manager = bed.start();
        int successes = 0;
        int errors = 0;
        manager.login([&] { ++successes; }, [&] { ++errors; });
        bed.seconds(3);
        const auto titles = bed.popupTitles();
        // The permission popup is recognised by its empty title.
        const bool shown = std::find(titles.begin(), titles.end(), "") != titles.end();
        EXPECT_EQ(shown, c.popupShown);
        // Tests the first character, so "" means no tap. The 3 s before it bring the flow to the
        // popup, and the 3 s after it let the login finish.
        if (*c.tap) {
            ASSERT_TRUE(bed.ts.tapByName(c.tap));
        }
        bed.seconds(3);
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(bed.socialCalls("requestPublishPermissions"), c.permissionRequests);
        EXPECT_EQ(bed.popupTitles(), Titles{"SUCCÈS !"});
        // A missing score becomes null here, which is not a number, so the rows without a post
        // compare as false.
        EXPECT_EQ(manager.user()->data().value("score", Json()).is_number(), c.bestPosted);
        if (c.bestPosted) {
            EXPECT_EQ(manager.user()->data()["score"], 640);
            EXPECT_EQ(manager.user()->score(), 640) << "the posted best is read back into the ranking";
        }
    }
}

// During a login a refusal still leads to success; here the caller hears of it through the error
// callback. Closing the popup calls neither callback, so a caller must not wait for one.
TEST(FacebookManagerPermission, OutsideALoginARefusalCallsTheErrorCallbackAndAClosedPopupNothing) {
    struct Case {
        const char* tap;
        const char* answer;
        Titles expected;
    };
    const Case cases[] = {
        {"actionButton", "success", {"success"}},
        {"actionButton", "cancel", {"error"}},
        {"closeButton", "success", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tap) + " " + c.answer);
        test::SocialTestBed bed;
        bed.configure({{"sessionOpen", true}});
        bed.script->always("social.requestPublishPermissions", *fw::parseServiceOutcome(c.answer));
        auto& manager = bed.start();
        Titles got;
        manager.requestPublishActions([&] { got.push_back("success"); }, [&] { got.push_back("error"); });
        bed.seconds(0.5);
        ASSERT_TRUE(bed.ts.tapByName(c.tap));
        bed.seconds(2);
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(bed.popupTitles().empty());
    }
}

// The reply forms of a score post: the scores are read again only after a success.
TEST(FacebookManagerScores, SendScoreReadsTheScoresAgainOnlyAfterASuccessfulPost) {
    struct Case {
        const char* name;
        Json reply;
        int reads;
    };
    // Accepted are the boolean true, the text "true" and an object whose "success" is the boolean
    // true. The same word as text inside the object does not count.
    const Case cases[] = {
        {"text true", "true", 1},
        {"boolean true", true, 1},
        {"success object", {{"success", true}}, 1},
        {"boolean false", false, 0},
        {"empty object", Json::object(), 0},
        {"success as text", {{"success", "true"}}, 0},
        {"null", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SocialTestBed bed;
        bed.configure({{"sessionOpen", true}, {"granted", {"publish_actions"}}});
        // Applies to the first graph call, the post. A following read gets the network's default
        // answer.
        bed.script->once("social.graph", fw::ServiceOutcome::Success, -1, {{"reply", c.reply}});
        auto& manager = bed.start();
        int callbacks = 0;
        manager.sendScore(812, [&] { ++callbacks; });
        bed.seconds(2);
        EXPECT_EQ(callbacks, 1);
        // One call for the post plus one for the read, if any. The callback comes once in both
        // cases, and the user's own data holds 812 even when the reply was no success.
        EXPECT_EQ(bed.socialCalls("graph"), 1 + c.reads);
        EXPECT_EQ(manager.user()->data()["score"], 812);
    }
}

TEST(FacebookManagerScores, AFailedPostOrAFailedReadCallsNothingBack) {
    // The number says which graph call fails: 1 is the post, 2 the read after it.
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        test::SocialTestBed bed;
        bed.configure({{"sessionOpen", true}, {"granted", {"publish_actions"}}});
        if (failing == 2) {
            // Scripted answers are used up in order, so this success goes to the post and the
            // failure below to the read.
            bed.script->once("social.graph", fw::ServiceOutcome::Success);
        }
        bed.script->once("social.graph", fw::ServiceOutcome::Failure);
        auto& manager = bed.start();
        int callbacks = 0;
        manager.sendScore(5, [&] { ++callbacks; });
        bed.seconds(40);
        EXPECT_EQ(callbacks, 0);
        // The chain ends at the failed call, so the count equals its number. The 40 s leave room
        // for a late callback to show up.
        EXPECT_EQ(bed.socialCalls("graph"), failing);
    }
}

TEST(FacebookManagerScores, GetScoresMergesIntoTheUserBeforeItsCallbackAndFailsOnAMalformedList) {
    test::SocialTestBed bed;
    bed.configure({{"sessionOpen", true}, {"granted", {"publish_actions"}}});
    auto& manager = bed.start();
    std::size_t seen = 0;
    // Takes the size inside the callback: 4 proves the list was merged before the caller was told.
    manager.getScores([&](const std::string&) { seen = manager.user()->friends().size(); });
    bed.seconds(1);
    EXPECT_EQ(seen, 4u);
    // Valid JSON whose "data" is a text instead of a list, so the request succeeds and the refusal
    // comes from reading the reply.
    bed.script->once("social.graph", fw::ServiceOutcome::Success, -1, {{"replyText", "{\"data\":\"x\"}"}});
    Titles got;
    manager.getScores([&](const std::string&) { got.push_back("success"); },
                      [&](const std::string&) { got.push_back("error"); });
    bed.seconds(1);
    EXPECT_EQ(got, Titles{"error"});
    EXPECT_EQ(manager.user()->friends().size(), 4u) << "the list stays as it was";
}

TEST(FacebookManagerInvite, TheFriendsIdsAreJoinedByCommas) {
    test::SocialTestBed bed;
    auto& manager = bed.start();
    // With no friends loaded the result is an empty text, without a stray comma.
    EXPECT_EQ(manager.inviteIds(), "");
    ASSERT_TRUE(manager.user()->addFriends(
        R"({"data":[{"score":3,"user":{"id":"2","name":"a"}},{"score":2,"user":{"id":"3","name":"b"}},)"
        R"({"score":1,"user":{"id":"4","name":"c"}}]})"));
    EXPECT_EQ(manager.inviteIds(), "2,3,4");
    manager.inviteFriends();
    bed.seconds(1);
    EXPECT_EQ(bed.socialCalls("appInvite"), 1);
    EXPECT_NE(bed.trace.joined().find("Successfully posted to AppInvite dialog."), std::string::npos);
}

}  // namespace
}  // namespace zindo::orvid
