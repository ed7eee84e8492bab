#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "platform/services/JsonlAnalytics.h"
#include "platform/services/LocalNativeDialogs.h"
#include "platform/services/LocalPushNotifications.h"
#include "platform/services/LocalRatePrompt.h"
#include "platform/services/LocalServices.h"
#include "platform/services/ServiceScript.h"
#include "support/LoopDriver.h"
#include "support/ScratchFolder.h"

namespace {

using zindo::test::LoopDriver;
using zindo::test::ScratchFolder;

TEST(ServiceScriptTest, FileScriptsOutcomesPerCall) {
    ScratchFolder dir;
    // Shows the three ways to script a call: a bare outcome that stands for each call, an object
    // with its own latency and data, and a list played one entry per call.
    ScratchFolder::writeFile(dir / "services.json", R"({
        "latencyMs": 40,
        "social": {"calls": {"login": "cancel",
                             "graph": {"outcome": "failure", "latencyMs": 400, "data": {"errorCode": 2}},
                             "profile": ["silence", "failure"]},
                   "account": {"id": "7"}}
    })");
    auto script = fw::ServiceScript::load(dir / "services.json");
    EXPECT_EQ(script.next("social.login").outcome, fw::ServiceOutcome::Cancel);
    EXPECT_EQ(script.next("social.login").outcome, fw::ServiceOutcome::Cancel);  // standing
    auto graph = script.next("social.graph");
    EXPECT_EQ(graph.outcome, fw::ServiceOutcome::Failure);
    // The call's own 400 wins over the file's general 40, which applies where a call names none,
    // as after the played-out list below.
    EXPECT_EQ(graph.latencyMs, 400);
    EXPECT_EQ(graph.data["errorCode"], 2);
    EXPECT_EQ(script.next("social.profile").outcome, fw::ServiceOutcome::Silence);
    EXPECT_EQ(script.next("social.profile").outcome, fw::ServiceOutcome::Failure);
    auto after = script.next("social.profile");  // list played: back to success
    EXPECT_EQ(after.outcome, fw::ServiceOutcome::Success);
    EXPECT_EQ(after.latencyMs, 40);
    EXPECT_EQ(script.section("social")["account"]["id"], "7");
    EXPECT_TRUE(script.section("ads").empty());

    // Each row pairs a faulty file with the key its message must name: an unknown outcome, a call
    // object without an outcome, a negative latency, and a section that is not an object.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"ads": {"calls": {"fetchInterstitial": "maybe"}}})", "ads.fetchInterstitial"},
        {R"({"ads": {"calls": {"show": {"latencyMs": 5}}}})", "ads.show"},
        {R"({"latencyMs": -1})", "latencyMs"},
        {R"({"ads": 3})", "ads"},
    };
    for (const auto& [text, mentioned] : bad) {
        try {
            fw::ServiceScript::fromJson(nlohmann::json::parse(text), "services.json");
            // Reached just when nothing was thrown; without it a faulty file that is accepted
            // would pass the test unnoticed.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(mentioned), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("services.json"), std::string::npos) << e.what();
        }
    }
}

TEST(LocalPushNotificationsTest, RegistrationAnswersOnlyAfterStart) {
    LoopDriver driver;
    auto script = std::make_shared<fw::ServiceScript>();
    fw::LocalPushNotifications push(driver.loop(), script);
    std::vector<fw::PushEvent> seen;
    push.events.add([&](const fw::PushEvent& e) { seen.push_back(e); });
    // Registering before start is not ignored: it fails, and the failure comes as an event through
    // the loop.
    push.registerForRemoteNotifications();
    driver.run(200);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, fw::PushEvent::kRegistrationFailed);

    push.start({"DEVANDROIDKEY", "DEVIOSKEY", "123456789012"});
    // One failure is queued for two calls. The first takes it and the second falls back to
    // success, so the events must come in the order failed, registered.
    script->once("push.register", fw::ServiceOutcome::Failure);
    push.registerForRemoteNotifications();
    push.registerForRemoteNotifications();
    EXPECT_EQ(seen.size(), 1u);
    driver.run(200);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].type, fw::PushEvent::kRegistrationFailed);
    EXPECT_EQ(seen[2].type, fw::PushEvent::kRegistered);
    EXPECT_FALSE(seen[2].token.empty());
    EXPECT_EQ(push.configuration().senderId, "123456789012");
    // Both keys passed to start end in KEY, so one search catches either of them in the recorded
    // calls.
    for (const auto& call : push.calls()) {
        EXPECT_EQ(call.find("KEY"), std::string::npos) << call;  // keys are not recorded
    }
}

TEST(JsonlAnalyticsTest, OneLinePerCallAndNoKey) {
    ScratchFolder dir;
    // The clock starts at 1,000,000 ms and moves just when told. After the 2500 ms advance the
    // timed event must therefore report a duration of 2500 and a time of 1,002,500.
    fw::ManualTimeSource time(1'000'000);
    fw::JsonlAnalytics analytics(dir / "analytics.jsonl", time);
    analytics.setAppVersion("1.2.0");
    analytics.startSession("SECRETAPPKEY12345678");
    analytics.logEvent("Screen_Title", nlohmann::json::object());
    analytics.startTimedEvent("Video", {{"position", "reviveBtn"}});
    time.advance(2500);
    analytics.endTimedEvent("Video", nlohmann::json::object());
    analytics.logError("id:none msg:boom stack:none", "Uncaught Error");
    analytics.endSession();

    // Opened while the analytics object is still alive, so the lines have to be in the file
    // without its destructor running.
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("SECRETAPPKEY"), std::string::npos);
        lines.push_back(nlohmann::json::parse(line));
    }
    // Seven calls were made but there are six lines: setAppVersion writes none of its own and
    // shows up as the version of the session start.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["type"], "sessionStart");
    EXPECT_EQ(lines[0]["version"], "1.2.0");
    EXPECT_EQ(lines[1]["name"], "Screen_Title");
    EXPECT_EQ(lines[2]["params"]["position"], "reviveBtn");
    EXPECT_EQ(lines[3]["durationMs"], 2500);
    EXPECT_EQ(lines[3]["at"], 1'002'500);
    // The message on the line is the second argument of logError, not the first.
    EXPECT_EQ(lines[4]["message"], "Uncaught Error");
    EXPECT_EQ(lines[5]["type"], "sessionEnd");
    EXPECT_EQ(analytics.writeFailures(), 0);
}

TEST(LocalRatePromptTest, AsksAfterLaunchesAndDaysThenFollowsTheAnswer) {
    ScratchFolder dir;
    LoopDriver driver;
    auto script = std::make_shared<fw::ServiceScript>();
    fw::LocalStorage storage(dir.path());
    fw::RecordingUrlOpener opener;
    fw::LocalNativeDialogs dialogs(driver.loop(), script);
    fw::LocalRatePrompt prompt(dialogs, &opener, &storage, driver.time());
    // The closing numbers ask for 3 launches, 0 counted events and 1 day of use before the first
    // prompt, then 5 days before a reminder.
    prompt.configure(
        {"123456", "RATE_APP", "LIKE_IT_RATE_IT", "RATE_NOW", "ASK_ME_LATER", "DONT_ASK_AGAIN", 3, 0, 1, 5});
    const std::int64_t day = 24LL * 3600 * 1000;

    prompt.appLaunched();
    prompt.appLaunched();
    // Two launches are too few whatever the date. Moving two days on meets the 1-day condition, so
    // the third launch is the first to meet both.
    driver.time().setEpochMs(driver.time().epochMs() + 2 * day);
    EXPECT_TRUE(dialogs.shown().empty());
    script->once("dialogs.alert", fw::ServiceOutcome::Success, -1, {{"button", 1}});  // later
    prompt.appLaunched();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].buttons,
              (std::vector<std::string>{"RATE_NOW", "ASK_ME_LATER", "DONT_ASK_AGAIN"}));
    // The prompt learns of the answer through the loop, so this run must come before the next
    // launch for "later" to count.
    driver.run(200);
    prompt.appLaunched();  // within the reminder days
    EXPECT_EQ(dialogs.shown().size(), 1u);

    // 6 days go past the 5 reminder days, so the prompt may come back. Button 0 is the first in
    // the list, RATE_NOW.
    driver.time().setEpochMs(driver.time().epochMs() + 6 * day);
    script->once("dialogs.alert", fw::ServiceOutcome::Success, -1, {{"button", 0}});  // rate
    prompt.appLaunched();
    driver.run(200);
    // The address is built from the app id passed to configure, and opening it is recorded instead
    // of carried out.
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"market://details?id=123456"});
    prompt.appLaunched();
    EXPECT_EQ(dialogs.shown().size(), 2u);  // rated: never asked again

    prompt.openRatingPage();  // the settings button goes to the store directly
    // Two pages opened in all: the one from the prompt and this one, which shows no further alert.
    EXPECT_EQ(opener.opened().size(), 2u);
}

// The level's next button skips the interstitial only when its counted event made the prompt show itself.
TEST(LocalRatePromptTest, ACountedEventAnswersWhetherThePromptShowedItself) {
    ScratchFolder dir;
    LoopDriver driver;
    auto script = std::make_shared<fw::ServiceScript>();
    fw::LocalStorage storage(dir.path());
    fw::LocalNativeDialogs dialogs(driver.loop(), script);
    // No opener is passed, as this test answers "later" and does not go to the store.
    fw::LocalRatePrompt prompt(dialogs, nullptr, &storage, driver.time());
    // One launch, 0 days and two counted events are needed. The launch below meets its part at
    // once, so the events alone decide when the prompt shows.
    prompt.configure(
        {"1", "RATE_APP", "LIKE_IT_RATE_IT", "RATE_NOW", "ASK_ME_LATER", "DONT_ASK_AGAIN", 1, 2, 0, 5});
    prompt.appLaunched();
    EXPECT_FALSE(prompt.significantEvent()) << "one event of the two";
    script->once("dialogs.alert", fw::ServiceOutcome::Success, -1, {{"button", 1}});  // later
    EXPECT_TRUE(prompt.significantEvent());
    EXPECT_EQ(dialogs.shown().size(), 1u);
    // The loop has not run since the prompt appeared, so its answer is still outstanding and a
    // further event must not stack a second alert.
    EXPECT_FALSE(prompt.significantEvent()) << "the prompt on screen is not shown again";
    driver.run(200);
    EXPECT_FALSE(prompt.significantEvent()) << "within the reminder days";
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST(LocalServicesTest, DefaultsMakeACompleteOfflineGame) {
    ScratchFolder dir;
    LoopDriver driver;
    fw::LocalStorage storage(dir.path());
    fw::RecordingUrlOpener opener;
    // No services file is given, so this checks how the services behave on defaults alone.
    fw::LocalServices services(driver.loop(), driver.time(), fw::LocalServices::loadScript({}), &storage,
                               &opener, nullptr, dir.path());
    std::vector<std::string> seen;
    services.social().events.add([&](const fw::SocialEvent& e) { seen.push_back(e.type); });
    services.ads().events.add([&](const fw::AdEvent& e) { seen.push_back(e.type); });
    services.games().events.add([&](const fw::GameServiceEvent& e) { seen.push_back(e.type); });

    services.social().init("1", "", "");
    services.social().login("public_profile,user_friends");
    services.games().signIn();
    services.ads().fetchRewardedVideo("revive");
    // The video must have been fetched before it can be shown, and the fetch is answered through
    // the loop. The show call returns false if it cannot start.
    driver.run(200);
    ASSERT_TRUE(services.ads().showRewardedVideo("revive"));
    // The reward is not granted inside the show call; ten seconds let the video play to its end.
    driver.run(10000);
    EXPECT_TRUE(services.social().isSessionOpen());
    EXPECT_TRUE(services.games().isSignedIn());
    EXPECT_NE(services.games().ratePrompt(), nullptr);
    // One list mixes the events of three services, so the test looks for membership and leaves
    // their order open.
    EXPECT_NE(std::find(seen.begin(), seen.end(), fw::AdEvent::kRewardCompleted), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), fw::SocialEvent::kLoggedIn), seen.end());
}

}  // namespace
