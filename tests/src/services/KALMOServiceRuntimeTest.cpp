/*
 * Runs KALMOService over the runtime classes and checks what leaves it: audience hits, the launch
 * ping, and the notice that sends players to the new version. Requests go to addresses mounted on
 * the local HTTP client, which records them once the main loop is pumped; the queries are then
 * decoded and compared as maps. The alert is first replaced by a hook that the test answers by
 * hand, and in the last test it goes through the native dialogs. The service is a singleton, so
 * its environment is emptied after each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "Constants.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceId.h"
#include "platform/runtime/HttpClient.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/RecordingUrlOpener.h"
#include "platform/runtime/TimeSource.h"
#include "platform/services/LocalNativeDialogs.h"
#include "services/KALMOService.h"
#include "support/ScratchFolder.h"
#include "support/TraceCapture.h"
#include "utils/Trad.h"

namespace zindo {
namespace {

using Params = std::map<std::string, std::string>;

// Undoes query encoding byte by byte, so a character of several bytes comes back whole: %C3%A9
// gives the two UTF-8 bytes of é. A plus sign becomes a space. A percent sign with fewer than two
// characters after it is copied unchanged, while two characters that don't start with a hex digit
// make std::stoi throw.
std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else if (text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// The query of a sent address read back into name -> value (each name once).
Params parseQuery(const std::string& url) {
    Params params;
    const auto q = url.find('?');
    if (q == std::string::npos) {
        return params;
    }
    std::string rest = url.substr(q + 1);
    while (!rest.empty()) {
        // The text is cut at & and = before it is decoded. In the other order, an encoded & or =
        // inside a value, as in the page name with "& co=é", would split it.
        const auto amp = rest.find('&');
        const std::string pair = rest.substr(0, amp);
        const auto eq = pair.find('=');
        // The function returns a value, so the fatal ASSERT macros can't be used here, and the
        // parsing goes on after a failure. A pair without an equals sign then has its whole text
        // as both name and value.
        EXPECT_NE(eq, std::string::npos) << pair;
        EXPECT_TRUE(
            params.emplace(percentDecode(pair.substr(0, eq)), percentDecode(pair.substr(eq + 1))).second)
            << "parameter twice: " << pair;
        // Without a further ampersand the rest becomes empty, which ends the loop.
        rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
    }
    return params;
}

// The service over the real runtime: device facts, storage, HTTP with the collector mounted locally.
class KALMOServiceRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are global; TearDown puts them back with resetSettings().
        Constants::XITI_SITE_ID = "555123";
        Constants::XITI_HIT_URL = "http://collector.test/hit.xiti";
        Constants::MEDIAMETRIE_URL = "http://ping.test/mdmdt/zindohopaid/android";
        Constants::KALMO_ANDROID_ID = "com.example.zindo.next";
        // Both mounts record the full address and answer with an empty body.
        http.mount("http://collector.test/", [this](const std::string& url) {
            sent.push_back(url);
            return std::vector<std::uint8_t>{};
        });
        http.mount("http://ping.test/", [this](const std::string& url) {
            sent.push_back(url);
            return std::vector<std::uint8_t>{};
        });
        device.setScreenSize(1920, 1080);
        device.setDpi(440);
        auto env = KALMOService::fromRuntime(device, *storage, clock, http, &opener);
        // The value 4 comes back in the hits as the page name Echec_Niveau4.
        env.lastActivatedCheckPoint = [] { return 4; };
        // Joins title, message and first button with bars so that a test can compare one string.
        // The callback is kept and not called, which lets the test choose when, and how often, the
        // alert is answered.
        env.showAlert = [this](const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons, std::function<void()> done) {
            alerts.push_back(title + "|" + message + "|" + buttons.at(0));
            answer = std::move(done);
        };
        KALMOService::instance().setEnvironment(env);
        KALMOService::instance().resetForTests();
    }
    void TearDown() override {
        // The environment's hooks capture this fixture and its members, so the singleton must drop
        // them before the fixture ends.
        KALMOService::instance().setEnvironment({});
        KALMOService::instance().resetForTests();
        Constants::resetSettings();
    }
    // Runs one send and returns its decoded query. The old records are cleared first and the loop
    // is pumped once, as the request goes out through it. Anything but exactly one request fails
    // the test, and with none the result is empty.
    Params sendAndRead(const std::function<void()>& send) {
        sent.clear();
        send();
        loop.pump(0);
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? Params{} : parseQuery(sent.back());
    }

    // The order matters, since members are built from top to bottom: the storage needs the
    // folder's path, and the HTTP client needs the loop.
    test::ScratchFolder dir{"kalmo"};
    std::shared_ptr<fw::LocalStorage> storage = std::make_shared<fw::LocalStorage>(dir.path());
    fw::Device device;
    // The clock stands still, so the na field of each hit has this known value.
    fw::ManualTimeSource clock{1767225600123};
    fw::MainLoop loop;
    fw::HttpClient http{loop};
    fw::RecordingUrlOpener opener;
    std::vector<std::string> sent;
    std::vector<std::string> alerts;
    std::function<void()> answer;
    test::TraceCapture trace;
};

TEST_F(KALMOServiceRuntimeTest, EveryKindOfHitReadsBackExactly) {
    KALMOService& kalmo = KALMOService::instance();
    // Read from the same storage that the service was given, so both see the same id.
    const std::string id = fw::DeviceId::get(*storage);
    // The expected maps hold the complete query, so an extra field fails as surely as a missing
    // one. Fields without a value are left out: the plain page has no clic, x2 or x3. The
    // promotion ids come in several forms, and 1-platform, INT-2 and a bare 2 all end up as
    // INT-n-[Android]. A click renames s2, ati and p to s2atc, atc and patc.
    const struct {
        const char* what;
        std::function<void()> send;
        Params expected;
    } cases[] = {
        {"page",
         [&] { kalmo.xitiSendPage("Boutique::Achat & co=é"); },
         {{"s", "555123"},
          {"s2", "3"},
          {"p", "Boutique::Achat & co=é"},
          {"na", "1767225600123"},
          {"idclient", id},
          {"x1", "2"}}},
        {"action",
         [&] { kalmo.xitiSendPage("Titre::Jouer", "action", "", "", "btn 1"); },
         {{"s", "555123"},
          {"s2", "3"},
          {"p", "Titre::Jouer"},
          {"clic", "action"},
          {"na", "1767225600123"},
          {"idclient", id},
          {"x3", "btn 1"}}},
        {"logged in",
         [&] {
             // While logged in, x1 is 1 and x2 is added; otherwise a page sends x1 as 2. The
             // logout at the end keeps the login from reaching the cases that follow.
             kalmo.userLogged(KALMOService::GAME_CENTER);
             kalmo.xitiSendPage("Carte");
             kalmo.userLogout();
         },
         {{"s", "555123"},
          {"s2", "3"},
          {"p", "Carte"},
          {"na", "1767225600123"},
          {"idclient", id},
          {"x1", "1"},
          {"x2", "3"}}},
        {"impression",
         [&] { kalmo.xitiAutoPromotion("1-platform,INT-2"); },
         {{"s", "555123"},
          {"s2", "3"},
          {"ati", "INT-1-[Android],INT-2-[Android]"},
          {"p", "Echec_Niveau4"},
          {"type", "AT"},
          {"na", "1767225600123"},
          {"idclient", id}}},
        {"click",
         [&] { kalmo.xitiAutoPromotion("2", true); },
         {{"s", "555123"},
          {"s2atc", "3"},
          {"atc", "INT-2-[Android]"},
          {"patc", "Echec_Niveau4"},
          {"type", "AT"},
          {"na", "1767225600123"},
          {"idclient", id}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sendAndRead(c.send), c.expected) << c.what;
        EXPECT_EQ(sent.back().rfind("http://collector.test/hit.xiti?", 0), 0u) << sent.back();
    }
    // The id has to be in the hits, but the trace lines written during all five sends must not
    // contain it.
    EXPECT_EQ(trace.joined().find(id), std::string::npos) << "the device id must not be traced";

    // Without device information, no hit is sent at all, not even one with fewer fields.
    device.setDeviceInfoAvailable(false);
    sent.clear();
    kalmo.xitiSendPage("Carte");
    loop.pump(0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(KALMOServiceRuntimeTest, LaunchPingHasNoQuery) {
    sent.clear();
    KALMOService::instance().alertMediametrie();
    loop.pump(0);
    // The whole list is compared, so a second ping or anything added to the address would fail.
    EXPECT_EQ(sent, (std::vector<std::string>{"http://ping.test/mdmdt/zindohopaid/android"}));
}

TEST_F(KALMOServiceRuntimeTest, PlayerFlagAndNewVersionNotice) {
    KALMOService& kalmo = KALMOService::instance();
    // The translation set is empty, so the French wording expected below does not come from it.
    Trad::instance().init(TranslationSet(), "fr");
    EXPECT_FALSE(kalmo.isKALMOPlayer());
    // With no stored flag, the notice must stay silent.
    kalmo.displayPopup();
    EXPECT_TRUE(alerts.empty());

    // A record without the field, or with a field that is not true, does not count.
    storage->getLocal("qorPlayer")->data()["qorPlayer"] = {{"frenchUser", "yes"}};
    EXPECT_FALSE(kalmo.isKALMOPlayer());

    kalmo.markAsKALMOPlayer();
    EXPECT_TRUE(kalmo.isKALMOPlayer());
    // A second storage over the same folder reads what was written there, which shows that the
    // flag was saved and is not just held in memory.
    fw::LocalStorage reopened(dir.path());
    EXPECT_EQ(reopened.getLocal("qorPlayer")->data()["qorPlayer"]["frenchUser"], true);

    kalmo.displayPopup();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "Cette version du jeu n'est plus mise à jour.|Téléchargez dès maintenant la nouvelle version "
              "de Zindo "
              "Hop !|TÉLÉCHARGEZ");
    // The hook stored the callback; calling an empty std::function would throw, hence the
    // assertion.
    ASSERT_TRUE(answer);
    answer();
    answer();  // a closed and a cancelled answer: the store opens once
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"market://details?id=com.example.zindo.next"}));
    kalmo.displayPopup();  // shown again on every call while the flag is set
    EXPECT_EQ(alerts.size(), 2u);
}

}  // namespace
}  // namespace zindo

namespace zindo {
namespace {

TEST(KALMONoticeOverDialogsTest, ClosingTheNativeAlertOpensTheStorePageOnce) {
    test::ScratchFolder dir{"kalmo_dialogs"};
    fw::LocalStorage storage(dir.path());
    fw::Device device;
    fw::ManualTimeSource clock;
    // The loop is declared before the HTTP client and the dialogs because both are built on it,
    // and it outlives them at the end of the test.
    fw::MainLoop loop;
    fw::HttpClient http{loop};
    fw::RecordingUrlOpener opener;
    fw::LocalNativeDialogs dialogs(loop, std::make_shared<fw::ServiceScript>());
    auto env = KALMOService::fromRuntime(device, storage, clock, http, &opener);
    // The dialogs are connected to the environment before it is handed to the service.
    KALMOService::useDialogs(env, dialogs);
    KALMOService::instance().setEnvironment(env);
    Constants::KALMO_ANDROID_ID = "com.example.zindo.next";
    Trad::instance().init(TranslationSet(), "fr");

    KALMOService::instance().markAsKALMOPlayer();
    KALMOService::instance().displayPopup();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].buttons, (std::vector<std::string>{"TÉLÉCHARGEZ"}));
    EXPECT_TRUE(opener.opened().empty());  // the answer comes later, from the loop
    // Moves the loop's time on by 5 seconds in steps of 100 ms, which is enough for the alert to
    // be closed and its answer to arrive.
    for (std::int64_t t = 0; t <= 5000; t += 100) {
        loop.pump(t);
    }
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"market://details?id=com.example.zindo.next"}));
    // The listener on the dialogs has to go after the answer, or a later alert's closing would
    // reach this one's callback.
    EXPECT_EQ(dialogs.events.numListeners(), 0u);  // no longer listening

    // The environment refers to local objects of this test, so the singleton lets go of it before
    // they are destroyed.
    KALMOService::instance().setEnvironment({});
    Constants::resetSettings();
}

}  // namespace
}  // namespace zindo
