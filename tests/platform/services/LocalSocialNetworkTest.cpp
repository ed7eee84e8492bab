/*
 * Runs login, permissions, graph requests and picture downloads against the local social network
 * and checks the events and JSON the game would receive. Calls return at once and their answers
 * come when the driver runs the loop, with outcomes drawn from a script where one is queued. Graph
 * replies depend on state built up by earlier calls, such as the session, the permissions and the
 * posted score, so the order of calls within a test matters. The storage tests use folders of
 * their own to check what a restart keeps and how pictures are written.
 */
#include "platform/services/LocalSocialNetwork.h"

#include <gtest/gtest.h>

#include "platform/runtime/HttpClient.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "support/LoopDriver.h"
#include "support/ScratchFolder.h"

namespace {

using zindo::test::LoopDriver;
using zindo::test::ScratchFolder;

class LocalSocialNetworkTest : public ::testing::Test {
protected:
    void SetUp() override { listen(social); }

    void listen(fw::LocalSocialNetwork& network) {
        network.events.add([this](const fw::SocialEvent& e) { seen.push_back(e); });
    }
    // Logs in and grants publishing, for the graph tests.
    void openSession() {
        // Both calls are made before the loop runs and 500 ms let both answers in. Clearing seen
        // then keeps them out of the test's own counts.
        social.login("public_profile,user_friends");
        social.requestPublishPermissions("publish_actions");
        driver.run(500);
        seen.clear();
    }
    // Sends one request and returns its answer, checking that exactly one event came. It clears
    // seen first, so earlier events are lost to the caller. When nothing arrives it returns an
    // empty event, because back() on an empty vector is undefined.
    fw::SocialEvent graph(const std::string& path, const std::string& method, nlohmann::json params = {}) {
        seen.clear();
        // The default argument is a JSON null, not an empty object, so it is swapped for an object
        // before the call.
        social.graphRequest(path, method, params.is_null() ? nlohmann::json::object() : params, "");
        driver.run(200);
        EXPECT_EQ(seen.size(), 1u) << path;
        return seen.empty() ? fw::SocialEvent{} : seen.back();
    }

    LoopDriver driver;
    std::shared_ptr<fw::ServiceScript> script = std::make_shared<fw::ServiceScript>();
    fw::LocalSocialNetwork social{driver.loop(), script};
    std::vector<fw::SocialEvent> seen;
};

TEST_F(LocalSocialNetworkTest, LoginOutcomesArriveOnTheLoopAfterTheLatency) {
    struct Case {
        fw::ServiceOutcome outcome;
        const char* expected;  // nullptr: no event at all
        bool sessionOpen;
    };
    const Case cases[] = {
        {fw::ServiceOutcome::Success, fw::SocialEvent::kLoggedIn, true},
        {fw::ServiceOutcome::Cancel, fw::SocialEvent::kLoginCanceled, false},
        {fw::ServiceOutcome::Failure, fw::SocialEvent::kLoginFailed, false},
        {fw::ServiceOutcome::Silence, nullptr, false},
    };
    for (const auto& c : cases) {
        // Success is the first row, so the session it opens must be closed before the rows that
        // expect none. The 1000 ms let leftover answers arrive before seen is cleared.
        social.logout();
        driver.run(1000);
        seen.clear();
        script->once("social.login", c.outcome, 300);
        social.login("public_profile,user_friends");
        EXPECT_TRUE(seen.empty()) << "answered inside the call";
        // 290 ms is 10 short of the scripted 300 and the next 20 reach 310, which pins the latency
        // from both sides.
        driver.run(290);
        EXPECT_TRUE(seen.empty()) << "answered before its latency";
        driver.run(20);
        if (c.expected == nullptr) {
            // A silent login must stay silent, so a full minute of loop time is given for a late
            // event to show up.
            driver.run(60000);
            EXPECT_TRUE(seen.empty());
        } else {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].type, c.expected);
        }
        EXPECT_EQ(social.isSessionOpen(), c.sessionOpen);
        // The permission asked for at login is granted with the session and is absent when the
        // login did not succeed.
        EXPECT_EQ(social.isPermissionGranted("user_friends"), c.sessionOpen);
    }
}

TEST_F(LocalSocialNetworkTest, GraphRepliesHaveTheShapesTheGameReads) {
    // The id given here is the one the score paths start with, as in 4242/scores.
    social.init("4242", "", "");
    openSession();

    // 10001 is the player; the same id turns up again in the score list once a score is posted.
    auto profile = nlohmann::json::parse(graph("me", "GET").jsonData);
    EXPECT_EQ(profile["id"], "10001");
    EXPECT_TRUE(profile.contains("name") && profile.contains("first_name"));

    auto friends =
        nlohmann::json::parse(graph("me/friends", "GET", {{"fields", "installed,first_name"}}).jsonData);
    EXPECT_EQ(friends["data"].size(), 4u);
    EXPECT_TRUE(friends["data"][0].contains("first_name"));

    auto scores = nlohmann::json::parse(graph("4242/scores", "GET", {{"fields", "score"}}).jsonData)["data"];
    ASSERT_EQ(scores.size(), 4u);  // the player has posted nothing yet
    // Scores come highest first, each with its user. 1840 is the best of the four friends, which
    // is why the player's 1500 later lands at index 1 and not at the top.
    EXPECT_EQ(scores[0]["score"], 1840);
    EXPECT_EQ(scores[0]["user"]["id"], "10002");
    EXPECT_TRUE(scores[0]["user"].contains("name"));

    // The score goes as text here and as a number in the restart test, and both are accepted. The
    // parameters come back in the event as a query string.
    auto posted = graph("me/scores", "POST", {{"score", "1500"}});
    EXPECT_EQ(posted.type, fw::SocialEvent::kRequestResponse);
    EXPECT_EQ(nlohmann::json::parse(posted.jsonData)["success"], true);
    EXPECT_EQ(posted.graphPathQuery, "score=1500");
    scores = nlohmann::json::parse(graph("4242/scores", "GET").jsonData)["data"];
    ASSERT_EQ(scores.size(), 5u);
    EXPECT_EQ(scores[1]["user"]["id"], "10001");  // ranked between 1840 and 1210

    auto requests =
        nlohmann::json::parse(graph("me/apprequests", "GET", {{"fields", "id,from"}}).jsonData)["data"];
    ASSERT_EQ(requests.size(), 1u);
    const std::string requestId = requests[0]["id"];
    EXPECT_EQ(requests[0]["from"]["id"], "10003");
    // Deleting removes the request, so the second DELETE of the same id finds nothing and fails.
    // The first reply is the bare JSON value true, not an object.
    EXPECT_EQ(graph(requestId, "DELETE").jsonData, "true");
    EXPECT_EQ(graph(requestId, "DELETE").type, fw::SocialEvent::kRequestFailed);

    EXPECT_EQ(graph("me/zindo:beat", "POST", {{"profile", "10002"}}).type, fw::SocialEvent::kRequestResponse);
    // An unknown path is answered with a failure event and not with silence, so a caller is not
    // left waiting.
    EXPECT_EQ(graph("me/unknown/thing", "GET").type, fw::SocialEvent::kRequestFailed);
}

TEST_F(LocalSocialNetworkTest, RequestsFailWithoutSessionPermissionOrWhenScripted) {
    social.init("4242", "", "");
    EXPECT_EQ(graph("4242/scores", "GET").type, fw::SocialEvent::kRequestFailed);  // no session

    social.login("public_profile");
    // Queued before the call it is meant for. The login has no scripted outcome and succeeds, so
    // the session is open and just the permission is missing.
    script->once("social.requestPublishPermissions", fw::ServiceOutcome::Cancel);
    social.requestPublishPermissions("publish_actions");
    driver.run(300);
    EXPECT_EQ(seen.back().type, fw::SocialEvent::kPublishPermissionsFailed);
    EXPECT_EQ(social.declinedPermissions(), std::vector<std::string>{"publish_actions"});
    auto refused = graph("me/scores", "POST", {{"score", 10}});
    EXPECT_EQ(refused.type, fw::SocialEvent::kRequestFailed);
    // The session is open, so what stops the post is the declined permission. This 200 is an error
    // code carried by a failed event and does not mean success.
    EXPECT_EQ(refused.errorCode, 200);

    // Even with -1 as latency the answer comes within the 200 ms that graph waits. The data object
    // supplies the error fields, and the event repeats the path so a listener can tell which
    // request failed.
    script->once("social.graph", fw::ServiceOutcome::Failure, -1,
                 {{"errorCode", 2}, {"userErrorMessage", "Service indisponible"}});
    auto failed = graph("4242/scores", "GET");
    EXPECT_EQ(failed.type, fw::SocialEvent::kRequestFailed);
    EXPECT_EQ(failed.errorCode, 2);
    EXPECT_EQ(failed.userErrorMessage, "Service indisponible");
    EXPECT_EQ(failed.graphPath, "4242/scores");
}

TEST_F(LocalSocialNetworkTest, AnswerPendingWhenTheStandInGoesIsDropped) {
    bool heard = false;
    {
        // Destroyed with its login still pending, while the loop lives on. The 1000 ms then give
        // the answer time to fall due, and it must neither reach the handler nor touch the dead
        // object.
        fw::LocalSocialNetwork shortLived(driver.loop(), script);
        shortLived.events.add([&](const fw::SocialEvent&) { heard = true; });
        shortLived.login("public_profile");
    }
    driver.run(1000);
    EXPECT_FALSE(heard);
}

TEST(LocalSocialNetworkStateTest, SessionAndScoreSurviveARestartAndPicturesAreServed) {
    ScratchFolder dir;
    LoopDriver driver;
    auto script = std::make_shared<fw::ServiceScript>();
    fw::LocalStorage storage(dir.path());
    {
        fw::LocalSocialNetwork social(driver.loop(), script, &storage);
        social.init("7", "", "");
        social.login("public_profile");
        social.requestPublishPermissions("publish_actions");
        driver.run(300);
        social.graphRequest("me/scores", "POST", {{"score", 99}}, "publish_actions");
        driver.run(300);
    }
    fw::LocalStorage reopened(dir.path());
    fw::LocalSocialNetwork social(driver.loop(), script, &reopened);
    // No login follows, so an open session can only be the stored one. The id is given again
    // because the score path below uses it.
    social.init("7", "", "");
    EXPECT_TRUE(social.isSessionOpen());
    EXPECT_TRUE(social.isPermissionGranted("publish_actions"));
    std::string reply;
    social.events.add([&](const fw::SocialEvent& e) { reply = e.jsonData; });
    social.graphRequest("7/scores", "GET", nlohmann::json::object(), "");
    driver.run(300);
    // Looks for the text exactly as compact JSON writes it, with no space after the colon.
    EXPECT_NE(reply.find("\"score\":99"), std::string::npos) << reply;

    fw::HttpClient http(driver.loop());
    social.mountPictures(http);
    // An empty optional means no answer at all, which sets a missing reply apart from a failed
    // one.
    std::optional<fw::HttpResponse> picture, unknown;
    http.fetchBytes(social.graphBaseUrl() + "/10002/picture?type=square",
                    [&](const fw::HttpResponse& r) { picture = r; });
    http.fetchBytes(social.graphBaseUrl() + "/99999/picture",
                    [&](const fw::HttpResponse& r) { unknown = r; });
    driver.run(50);
    ASSERT_TRUE(picture && unknown);
    ASSERT_TRUE(picture->ok);
    // The first four bytes of the PNG signature, enough to tell an image from an error text.
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), picture->body.begin()));
    // The query's type becomes part of the file name, so 10002 with type=square is kept as
    // 10002-square.png. The unknown user 99999 gets a 404 instead of a made-up picture.
    EXPECT_TRUE(std::filesystem::exists(dir / "social-pictures/10002-square.png"));
    EXPECT_EQ(unknown->status, 404);
}

// A picture planted in the pictures folder as a link (to a file the player owns elsewhere) is neither
// served nor written through: the stand-in makes its own picture in its place.
TEST(LocalSocialNetworkPicturesTest, ALinkInThePicturesFolderIsReplacedNotFollowed) {
    ScratchFolder dir;
    LoopDriver driver;
    ScratchFolder::writeFile(dir / "outside.txt", "the player's own file");
    std::filesystem::create_directories(dir / "social-pictures");
    // The link must carry the very name the service uses for this request, otherwise the fetch
    // would pass it by and the test would prove nothing.
    std::filesystem::create_symlink(dir / "outside.txt", dir / "social-pictures" / "10002-square.png");
    fw::LocalStorage storage(dir.path());
    fw::LocalSocialNetwork social(driver.loop(), std::make_shared<fw::ServiceScript>(), &storage);
    fw::HttpClient http(driver.loop());
    social.mountPictures(http);
    std::optional<fw::HttpResponse> picture;
    http.fetchBytes(social.graphBaseUrl() + "/10002/picture?type=square",
                    [&](const fw::HttpResponse& r) { picture = r; });
    driver.run(50);
    ASSERT_TRUE(picture && picture->ok);
    // The size is tested before the index. In a PNG the second byte is P, while the linked text
    // starts with "the" and would give h.
    EXPECT_EQ(picture->body.size() > 4 && picture->body[1] == 'P', true)
        << "our own PNG, not the linked file";
    EXPECT_EQ(ScratchFolder::readFile(dir / "outside.txt"), "the player's own file");
    // is_symlink looks at the entry itself and does not follow it, so this shows that the link was
    // replaced by a real file.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "social-pictures" / "10002-square.png"));
}

}  // namespace
