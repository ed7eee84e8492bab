/*
 * Checks the hits and the launch ping that KALMOService sends, by giving it an environment of
 * lambdas that answer fixed device values and record each send. The service is one shared
 * instance, so the fixture resets it, the settings and the environment around each test. A test
 * sets the login state, the screen or the checkpoint, calls a send method, then looks at the
 * newest recorded hit. Comparing a whole parameter map also catches a parameter that should have
 * been left out. The later tests cover missing device service, unset addresses and a send that
 * throws.
 */
#include "services/KALMOService.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <type_traits>

#include "Constants.h"
#include "support/TraceCapture.h"

namespace zindo {
namespace {

static_assert(!std::is_default_constructible_v<KALMOService>, "one service, through instance()");

using Params = std::map<std::string, std::string>;

struct SentHit {
    std::string url;
    Params params;
};

class KALMOServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Constants::XITI_SITE_ID = "555123";
        Constants::XITI_HIT_URL = "http://collector.test/hit.xiti";
        Constants::MEDIAMETRIE_URL = "http://ping.test/mdmdt/zindohopaid/android";
        KALMOService::instance().resetForTests();
        useScreen(1920, 1080, 440);  // a phone
    }
    void TearDown() override {
        Constants::resetSettings();
        KALMOService::instance().resetForTests();
        // The environment's lambdas hold `this`, so an empty environment replaces them before the
        // fixture is destroyed. Otherwise the shared service would keep calls into a dead object.
        KALMOService::instance().setEnvironment({});
    }

    // Builds a whole new environment, so a test can call it again midway to change device while
    // `sent` is kept. The screen values are copied into their lambdas, but availability,
    // checkpoint and failure are read through `this` at call time, so a test changes those by
    // assigning the field.
    void useScreen(double w, double h, double dpi) {
        KALMOService::Environment env;
        env.deviceServiceAvailable = [this] { return available; };
        env.deviceId = [] { return std::string("A1B2-C3D4"); };
        env.screenWidthPx = [w] { return w; };
        env.screenHeightPx = [h] { return h; };
        env.dpi = [dpi] { return dpi; };
        // A fixed clock makes the "na" parameter exact, so whole maps can be compared.
        env.epochMs = [] { return std::int64_t{1767225600123}; };
        env.lastActivatedCheckPoint = [this] { return checkpoint; };
        env.sendGet = [this](const std::string& url, const KALMOService::Query& query) {
            // Throws before anything is recorded, so a failed send leaves `sent` as it was.
            if (failSend) {
                throw std::runtime_error("network down");
            }
            SentHit hit{url, {}};
            for (const auto& [name, value] : query) {
                // emplace() refuses a key that is already present, so a parameter given twice
                // fails here instead of vanishing into the map.
                EXPECT_TRUE(hit.params.emplace(name, value).second) << "parameter twice: " << name;
            }
            sent.push_back(hit);
        };
        KALMOService::instance().setEnvironment(env);
    }

    // Needs at least one recorded hit. The reference points into `sent`, so it may dangle after
    // the next send.
    const Params& last() {
        EXPECT_FALSE(sent.empty());
        return sent.back().params;
    }

    KALMOService& kalmo = KALMOService::instance();
    bool available = true;
    bool failSend = false;
    std::int32_t checkpoint = 0;
    std::vector<SentHit> sent;
    test::TraceCapture trace;
};

TEST_F(KALMOServiceTest, PageHitsByLoginStateAndFields) {
    kalmo.xitiSendPage("Parametres::Classement");
    EXPECT_EQ(sent.back().url, "http://collector.test/hit.xiti");
    EXPECT_EQ(last(), (Params{{"s", "555123"},
                              {"s2", "3"},
                              {"p", "Parametres::Classement"},
                              {"na", "1767225600123"},
                              {"idclient", "A1B2-C3D4"},
                              {"x1", "2"}}));

    // Logging in turns x1 from 2 to 1 and brings in x2, which is 1 for this network.
    kalmo.userLogged(KALMOService::FACEBOOK);
    kalmo.xitiSendPage("Title");
    EXPECT_EQ(last().at("x1"), "1");
    EXPECT_EQ(last().at("x2"), "1");

    kalmo.xitiSendPage("Title::Play", "action");  // a click type: no login fields at all
    EXPECT_EQ(last().at("clic"), "action");
    EXPECT_EQ(last().count("x1"), 0u);
    EXPECT_EQ(last().count("x2"), 0u);

    kalmo.userLogout();
    // Empty page and click type leave out "p" and "clic" rather than sending them blank. After the
    // logout x1 is 2 again and x2 is gone, while the last three arguments arrive as cmd, roimt and
    // x3.
    kalmo.xitiSendPage("", "", "order-7", "4.99", "obj");
    EXPECT_EQ(last(), (Params{{"s", "555123"},
                              {"s2", "3"},
                              {"cmd", "order-7"},
                              {"roimt", "4.99"},
                              {"na", "1767225600123"},
                              {"idclient", "A1B2-C3D4"},
                              {"x1", "2"},
                              {"x3", "obj"}}));
}

TEST_F(KALMOServiceTest, TabletTest) {
    // The test is the diagonal in inches, with 7 counted as a tablet: 420/100 = 4.2 and 560/100 =
    // 5.6 give the root of 17.64 + 31.36 = 49, exactly 7. One pixel less, 419, gives about 6.99
    // and a phone.
    const struct {
        double w, h, dpi;
        bool tablet;
    } cases[] = {
        {1280, 800, 160, true},                           // 8 x 5 inches, diagonal about 9.4
        {1920, 1080, 440, false},                         // diagonal about 5.0
        {420, 560, 100, true},                            // exactly 7 inches
        {419, 560, 100, false},   {1280, 800, 0, false},  // unknown density: a phone
        {1280, 800, -160, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KALMOService::isTablet(c.w, c.h, c.dpi), c.tablet) << c.w << "x" << c.h << "@" << c.dpi;
    }
    // The same pixels give "s2" 3 without a density and 4 at 160, which shows that hits follow the
    // isTablet() decision.
    useScreen(1280, 800, 0);
    kalmo.xitiSendPage("Title");
    EXPECT_EQ(last().at("s2"), "3");
    useScreen(1280, 800, 160);
    kalmo.xitiSendPage("Title");
    EXPECT_EQ(last().at("s2"), "4");
}

TEST_F(KALMOServiceTest, AutoPromotionHits) {
    useScreen(1280, 800, 160);  // a tablet
    checkpoint = 3;
    // With the flag set the hit uses s2atc, atc and patc. The checkpoint, 3, ends up in the text
    // "Echec_Niveau3".
    kalmo.xitiAutoPromotion("2", true);
    EXPECT_EQ(last(), (Params{{"s", "555123"},
                              {"s2atc", "4"},
                              {"atc", "INT-2-[Android_tablette]"},
                              {"patc", "Echec_Niveau3"},
                              {"type", "AT"},
                              {"na", "1767225600123"},
                              {"idclient", "A1B2-C3D4"}}));

    useScreen(1920, 1080, 440);  // a phone
    checkpoint = 0;
    kalmo.userLogged(KALMOService::GAME_CENTER);  // auto-promotion carries no login fields
    // Without the flag the names are s2, ati and p. The list is split at the comma and both
    // spellings come out alike: "1-platform" becomes INT-1-[Android] and "INT-2" becomes
    // INT-2-[Android].
    kalmo.xitiAutoPromotion("1-platform,INT-2");
    EXPECT_EQ(last(), (Params{{"s", "555123"},
                              {"s2", "3"},
                              {"ati", "INT-1-[Android],INT-2-[Android]"},
                              {"p", "Echec_Niveau0"},
                              {"type", "AT"},
                              {"na", "1767225600123"},
                              {"idclient", "A1B2-C3D4"}}));
}

TEST_F(KALMOServiceTest, NothingWithoutTheDeviceService) {
    // The environment reads this field when asked, so changing it after SetUp() is enough.
    available = false;
    kalmo.xitiSendPage("Title");
    kalmo.xitiAutoPromotion("1", true);
    kalmo.xitiAutoPromotion("1", false);
    EXPECT_TRUE(sent.empty());
}

TEST_F(KALMOServiceTest, TraceTellsThePageNotTheQueryAndFailuresStayInside) {
    kalmo.xitiSendPage("Lancement::Splashscreen");
    ASSERT_FALSE(trace.lines.empty());
    EXPECT_EQ(trace.lines.back(),
              "Xiti sendToURL: http://collector.test/hit.xiti page Lancement::Splashscreen");
    kalmo.xitiAutoPromotion("1", true);
    // An auto-promotion hit is traced under its level text, here built from checkpoint 0, in the
    // place where a page hit has its page name.
    EXPECT_EQ(trace.lines.back(), "Xiti sendToURL: http://collector.test/hit.xiti page Echec_Niveau0");
    EXPECT_EQ(trace.joined().find("A1B2-C3D4"), std::string::npos);
    EXPECT_EQ(trace.joined().find("555123"), std::string::npos) << "the site id is a value, never traced";

    // From here the recorded sender throws. Both send methods must keep the exception inside and
    // trace its text, so that a dead network does not disturb the caller.
    failSend = true;
    EXPECT_NO_THROW(kalmo.xitiSendPage("Title"));
    EXPECT_EQ(trace.lines.back(), "Xiti Error : sendToUrl 0 network down");
    EXPECT_NO_THROW(kalmo.alertMediametrie());
    EXPECT_EQ(trace.lines.back(), "sendMediametrie Error network down");
}

TEST_F(KALMOServiceTest, LaunchPing) {
    kalmo.alertMediametrie();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "http://ping.test/mdmdt/zindohopaid/android");
    // The ping is the bare address, without the site or device parameters that hits carry.
    EXPECT_TRUE(sent[0].params.empty());
    EXPECT_EQ(trace.lines.back(), "sendMediametrie: http://ping.test/mdmdt/zindohopaid/android");
}

TEST_F(KALMOServiceTest, UnsetAddressesSendNothing) {
    // Takes back the addresses that SetUp() wrote; the device service is still available, so the
    // missing addresses alone stop the sends.
    Constants::resetSettings();
    kalmo.xitiSendPage("Title");
    kalmo.alertMediametrie();
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace zindo
