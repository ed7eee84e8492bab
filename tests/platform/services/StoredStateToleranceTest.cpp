// The stand-ins' stored files as a careless hand or a broken disk leaves them: each is read tolerantly
// (a wrong type takes its default, a number out of range its bound, told once naming the file and the
// key), and numbers from outside never overflow. The services file is checked when read, naming the
// file and the key.
#include <gtest/gtest.h>

#include <limits>

#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "platform/runtime/SharedObject.h"
#include "platform/services/LocalNativeDialogs.h"
#include "platform/services/LocalNotificationService.h"
#include "platform/services/LocalRatePrompt.h"
#include "platform/services/ServiceScript.h"
#include "support/LogCapture.h"
#include "support/LoopDriver.h"
#include "support/ScratchFolder.h"

namespace {

using zindo::test::LogCapture;
using zindo::test::LoopDriver;
using zindo::test::ScratchFolder;

// Narrows the log to one channel, so a message from another component cannot upset the counts of
// warnings below.
std::vector<std::string> warnings(const LogCapture& log, const std::string& channel) {
    return log.sink().messagesOf(channel);
}

TEST(StoredStateToleranceTest, TheRatePromptReadsAnyStoredFileAndCountsWithoutWrapping) {
    struct Case {
        const char* stored;
        int launchesAfterOne;  // "launches" written back after one more launch
        const char* told;      // in the one warning, or "" for none
    };
    // The count is the value read plus one launch. A wrong type reads as 0 and gives 1; -5 is
    // raised to 0 and also gives 1. 2147483647 stays as it is, since one more would wrap to a
    // negative number, and 99999999999999 is first brought down to it. A file that is not an
    // object counts as empty. A row may hold two bad keys, and told then names just one of them.
    const Case cases[] = {
        {R"({"launches":"many"})", 1, R"(fwRatePrompt.json: "launches" is not a whole number)"},
        {R"({"launches":2147483647})", 2147483647, ""},
        {R"({"launches":99999999999999})", 2147483647,
         R"("launches" is out of range; brought to 2147483647)"},
        {R"({"launches":-5,"done":"yes"})", 1, R"("done" is not true or false)"},
        {R"({"launches":2.5,"firstLaunchMs":-9223372036854775808})", 1, R"("firstLaunchMs" is out of range)"},
        {R"([1,2,3])", 1, "does not hold a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ScratchFolder dir;
        ScratchFolder::writeFile(dir / "fwRatePrompt.json", c.stored);
        LoopDriver driver;
        // In place before the storage and the prompt are built, so a warning given while they read
        // the file is caught too.
        LogCapture log;
        auto script = std::make_shared<fw::ServiceScript>();
        fw::LocalStorage storage(dir.path());
        fw::RecordingUrlOpener opener;
        fw::LocalNativeDialogs dialogs(driver.loop(), script);
        fw::LocalRatePrompt prompt(dialogs, &opener, &storage, driver.time());
        // The two day counts are as large as an int can be. 2147483647 days are about 1.86e17 ms,
        // which fits 64 bits but not 32, so the conversion has to be done in the wider type.
        prompt.configure({"123456", "T", "M", "R", "L", "N", 3, 0, std::numeric_limits<int>::max(),
                          std::numeric_limits<int>::max()});
        prompt.appLaunched();
        const auto said = warnings(log, "LocalRatePrompt");
        if (*c.told == '\0') {
            EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
        } else {
            // One warning even for the row with two bad keys. ASSERT stops the test here, so
            // said[0] is not read from an empty list.
            ASSERT_EQ(said.size(), 1u) << "told once";
            EXPECT_NE(said[0].find(c.told), std::string::npos) << said[0];
        }
        // A new storage object reads the file itself and not values held in memory. The fallback
        // of -1 matches no row, so a missing key fails.
        fw::LocalStorage again(dir.path());
        EXPECT_EQ(again.getLocal("fwRatePrompt")->data().value("launches", -1), c.launchesAfterOne);
    }
}

class NotificationsTest : public ::testing::Test {
protected:
    // Builds the service on demand, so that a test can first write the stored file and start the
    // log capture.
    std::unique_ptr<fw::LocalNotificationService> make() {
        return std::make_unique<fw::LocalNotificationService>(driver.loop(), script, driver.time(),
                                                              storage.get());
    }
    // Reads through a fresh storage each time, so it shows what is on disk at that moment and not
    // what the service still holds.
    nlohmann::json kept() {
        fw::LocalStorage again(dir.path());
        return again.getLocal("fwNotifications")->data();
    }
    ScratchFolder dir;
    LoopDriver driver;
    std::shared_ptr<fw::ServiceScript> script = std::make_shared<fw::ServiceScript>();
    std::unique_ptr<fw::LocalStorage> storage = std::make_unique<fw::LocalStorage>(dir.path());
};

TEST_F(NotificationsTest, ThousandsDueAtStartAreCappedDisplayedInOnePassAndWrittenOnce) {
    nlohmann::json pending = nlohmann::json::array();
    // Ids 1 to 3000 share a due date one second after the epoch, so they are overdue as soon as
    // the service starts. With a limit of 500 the oldest 2500 go, and 2501 is the first one kept.
    for (int id = 1; id <= 3000; ++id) {
        pending.push_back(
            {{"id", id}, {"dueEpochMs", 1000}, {"notification", {{"data", std::to_string(id)}}}});
    }
    ScratchFolder::writeFile(dir / "fwNotifications.json", nlohmann::json{{"pending", pending}}.dump());
    LogCapture log;
    auto service = make();
    EXPECT_EQ(service->pendingIds().size(), fw::LocalNotificationService::kMaxPending);
    EXPECT_EQ(service->pendingIds().front(), 2501) << "the newest are kept";
    int displayed = 0;
    service->events.add(
        [&](const fw::NotificationEvent& e) { displayed += e.type == fw::NotificationEvent::kDisplayed; });
    service->start();
    driver.pump();
    EXPECT_EQ(displayed, 500);
    // The file still holds the original 3000, so neither the trimming at load nor any of the 500
    // displays has written it yet. Writing after each display would mean 500 writes of a long
    // list.
    EXPECT_EQ(kept()["pending"].size(), 3000u) << "nothing written while the pass runs";
    driver.pump();  // the pass's one write
    EXPECT_TRUE(kept()["pending"].empty()) << "written once the pass is over";
    const auto said = warnings(log, "LocalNotificationService");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("2500 notifications over the limit of 500"), std::string::npos) << said[0];
}

TEST_F(NotificationsTest, IdsAndDatesAtTheEdgesNeitherOverflowNorCollide) {
    // The first entry joins the largest id with the lowest date and the longest delay. The second
    // and third have no usable id and are dropped. The last has a good id with bad values, so it
    // stays and those values take their defaults.
    ScratchFolder::writeFile(
        dir / "fwNotifications.json",
        R"({"nextId":2147483647,"pending":[{"id":2147483647,"dueEpochMs":-9223372036854775808,)"
        R"("notification":{"delaySeconds":9223372036854775807}},)"
        R"({"id":"x"},7,{"id":2,"dueEpochMs":"soon","notification":{"badgeCount":"many"}}]})");
    LogCapture log;
    auto service = make();
    // Sorted by id and not by place in the file, where 2147483647 came first.
    EXPECT_EQ(service->pendingIds(), (std::vector<int>{2, 2147483647}));
    fw::LocalNotification far;
    // The largest possible number of seconds: turning it into milliseconds or adding it to the
    // present time would overflow unless it is bounded first.
    far.delaySeconds = std::numeric_limits<std::int64_t>::max();
    const int a = service->schedule(far);
    // The next id would be 2, which the stored entry still holds, so the search moves on to 3.
    const int b = service->schedule(far);
    EXPECT_EQ(a, 1) << "past the largest id, ids start again at 1";
    EXPECT_EQ(b, 3) << "skipping one still in use";
    service->start();
    driver.run(1000);
    // Destroying the service before the file is read makes sure that its last write is included.
    service.reset();  // writes what is left
    const auto file = kept();
    for (const auto& p : file["pending"]) {
        // Read as a 64-bit number, so a stored value too big for an int is not cut down before it
        // is compared.
        EXPECT_GT(p["id"].get<long long>(), 0);
        EXPECT_GE(p["dueEpochMs"].get<long long>(), 0);
    }
    const auto said = warnings(log, "LocalNotificationService");
    ASSERT_EQ(said.size(), 1u);
    // One warning gathers the five complaints, each with the index of its entry counted from 0, so
    // a bad value can be found in a long file.
    for (const char* key :
         {"pending[0].dueEpochMs\" is out of range", "pending[1].id\" is not a whole number",
          "pending[2]\" is not an object", "pending[3].dueEpochMs\" is not a whole number",
          "pending[3].notification.badgeCount\" is not a whole number"}) {
        EXPECT_NE(said[0].find(key), std::string::npos) << key << " not in " << said[0];
    }
}

TEST(ServicesFileTest, AWrongTypeOrAHugeNumberIsRefusedNamingTheFileAndTheKey) {
    // The first two rows are the largest signed and unsigned 64-bit numbers; converted to signed,
    // the second would turn into -1. 1e9 is whole in value, but JSON reads it as a floating-point
    // number, so it is refused as well. In lists the message gives the index, so friends[1] is the
    // second friend.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"latencyMs":9223372036854775807})", R"("latencyMs" must be a whole number from 0 to 3600000)"},
        {R"({"latencyMs":18446744073709551615})", R"("latencyMs" must be a whole number from 0 to 3600000)"},
        {R"({"ads":{"calls":{"show":{"outcome":"success","latencyMs":-1}}}})", R"("latencyMs" must be)"},
        {R"({"ads":{"supported":"yes"}})", R"("ads.supported" must be true or false)"},
        {R"({"ads":{"rewardedVideoMs":1e9}})", R"("ads.rewardedVideoMs" must be a whole number)"},
        {R"({"games":{"achievements":[{"id":7}]}})", R"("games.achievements[0].id" must be a text)"},
        {R"({"social":{"friends":[{"id":"1"},{"score":"high"}]}})",
         R"("social.friends[1].score" must be a number)"},
        {R"({"social":{"granted":["a",1]}})", R"("social.granted" must be a list of texts)"},
        {R"({"notifications":{"autoSelect":1}})", R"("notifications.autoSelect" must be true or false)"},
        {R"({"social":{"calls":{"login":{"outcome":"failure","data":{"errorCode":"x"}}}}})",
         R"("data.errorCode" must be a number)"},
    };
    for (const auto& [text, told] : cases) {
        SCOPED_TRACE(text);
        try {
            fw::ServiceScript::fromJson(nlohmann::json::parse(text), "/tmp/my-services.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // rfind with position 0 can match at the start alone, so the message has to begin with
            // the file name and a colon.
            EXPECT_EQ(what.rfind("/tmp/my-services.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(told), std::string::npos) << what;
        }
    }
    // The limits themselves are allowed: 3600000 is the highest latency and 0 a valid duration.
    // The name is just a label for messages, as fromJson gets its data already parsed.
    EXPECT_NO_THROW(fw::ServiceScript::fromJson(
        nlohmann::json::parse(R"({"latencyMs":3600000,"ads":{"supported":false,"interstitialMs":0}})"),
        "ok"));
}

}  // namespace
