/*
 * Runs the whole Facebook login against a scripted social network, with time that moves when a
 * test calls bed.seconds. A test scripts the answers, starts the manager, logs in with counting
 * callbacks, lets time pass and then compares callbacks, popups, gold and network calls. Gold
 * serves as the proof of a completed login: the bed starts at 150 and a success adds 300, so a
 * payment made twice or too early shows up in the sum.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvid/services/facebook/ConnectionIndicator.h"
#include "platform/display/Image.h"
#include "services/facebook/FacebookEvent.h"
#include "tests/src/orvid/services/facebook/SocialTestBed.h"

namespace zindo::orvid {
namespace {

using Titles = std::vector<std::string>;

// The name is more than a label: the test expects success for the row called "loggedIn" and
// failure for the others, and it becomes part of the generated test name. Renaming that row
// changes what is expected.
struct LoginCase {
    const char* name;
    const char* call;  // the scripted call ("" none)
    fw::ServiceOutcome outcome;
    bool loggedIn;  // the flow gets past the social login
    // Popups left on screen after a first login, bottom first; a silent login shows only the error popup.
    Titles firstPopups;
};

class LoginOutcomes : public ::testing::TestWithParam<std::tuple<LoginCase, bool>> {};

// One body serves both kinds of login. A first login shows the progress popup and a result popup;
// a silent one shows nothing but the badge unless it fails.
TEST_P(LoginOutcomes, OneCallbackThePopupsTheGoldAndTheMeasurement) {
    const auto& [c, firstLogin] = GetParam();
    test::SocialTestBed bed;
    // With an empty call nothing is scripted, and the network gives its default answers.
    if (std::string(c.call).size() > 0) {
        bed.script->always(std::string("social.") + c.call, c.outcome);
    }
    auto& manager = bed.start();
    // Taken before the login, so the check below measures what the login paid, whatever the
    // starting amount.
    const int goldBefore = bed.data->getGoldAmount();
    int successes = 0;
    int errors = 0;
    manager.login([&] { ++successes; }, [&] { ++errors; }, firstLogin);
    // No simulated time has passed yet: popup and badge must come up within the login call itself.
    if (firstLogin) {
        EXPECT_EQ(bed.popupTitles(), Titles{"CONNEXION"}) << "the progress popup, without a button";
    } else {
        EXPECT_TRUE(bed.popupTitles().empty());
    }
    EXPECT_TRUE(manager.connectionIndicator()->visible());
    bed.seconds(65);  // past every time-out of the flow

    const bool success = std::string(c.name) == "loggedIn";
    EXPECT_EQ(successes + errors, 1) << "exactly one callback";
    EXPECT_EQ(successes, success ? 1 : 0);
    EXPECT_EQ(bed.data->getGoldAmount() - goldBefore, success ? 300 : 0);
    EXPECT_EQ(KALMOService::instance().x1(), success ? "1" : "2");
    EXPECT_EQ(bed.social->appEvents().size(), success ? 1u : 0u);
    EXPECT_EQ(bed.username(), success ? "10001" : "");
    EXPECT_FALSE(manager.isLoggingIn());
    if (success) {
        EXPECT_EQ(bed.popupTitles(), firstLogin ? Titles{"SUCCÈS !"} : Titles{});
        if (firstLogin) {
            EXPECT_EQ(bed.popupDescriptions(),
                      std::vector<std::string>{"Connexion à Facebook réussie  Camille"});
        }
    } else {
        // A silent login reports a failure with the general popup alone, wherever the flow
        // stopped. A first login leaves what its row lists.
        EXPECT_EQ(bed.popupTitles(), firstLogin ? c.firstPopups : Titles{"ERREUR"});
        EXPECT_NE(bed.trace.joined().find("[FacebookManager] errorReceived : "), std::string::npos);
    }
    // The badge shows its tick, then slides away.
    EXPECT_FALSE(manager.connectionIndicator()->isSpinning());
}

// Rows that stop at the social login leave two popups, the specific one below the general
// "ERREUR". Rows that fail later, while reading profile, friends or scores, leave just the general
// one. Silence ends like a failure, once the time-out has passed.
const LoginCase kCases[] = {
    {"loggedIn", "", fw::ServiceOutcome::Success, true, {}},
    {"cancelled", "login", fw::ServiceOutcome::Cancel, false, {"CONNEXION ANNULÉE.", "ERREUR"}},
    {"failed", "login", fw::ServiceOutcome::Failure, false, {"ERREUR DE CONNEXION", "ERREUR"}},
    {"silence", "login", fw::ServiceOutcome::Silence, false, {"ERREUR DE CONNEXION", "ERREUR"}},
    {"profileFailed", "profile", fw::ServiceOutcome::Failure, true, {"ERREUR"}},
    {"profileSilent", "profile", fw::ServiceOutcome::Silence, true, {"ERREUR"}},
    {"friendsFailed", "friends", fw::ServiceOutcome::Failure, true, {"ERREUR"}},
    {"friendsSilent", "friends", fw::ServiceOutcome::Silence, true, {"ERREUR"}},
    {"scoresFailed", "graph", fw::ServiceOutcome::Failure, true, {"ERREUR"}},
    {"scoresSilent", "graph", fw::ServiceOutcome::Silence, true, {"ERREUR"}},
};

// Ten rows times two kinds of login make twenty tests.
INSTANTIATE_TEST_SUITE_P(Table, LoginOutcomes,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             // Test names must be unique, so the kind of login is added:
                             // "cancelled" gives "cancelled_first" and "cancelled_silent".
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_first" : "_silent");
                         });

TEST(FacebookManagerLogin, TheTimeOutPopupShowsAfterThirtySecondsAndALateSuccessIsNotTakenUp) {
    test::SocialTestBed bed;
    // The answer comes after 40000 ms, ten seconds behind the 30 s time-out, so it meets a login
    // that has already ended.
    bed.script->always("social.login", fw::ServiceOutcome::Success, 40000);
    auto& manager = bed.start();
    int errors = 0;
    int successes = 0;
    manager.login([&] { ++successes; }, [&] { ++errors; });
    // The steps add up to 29.5, 30.5, 31.5, 34 and 54 s: just before the time-out, just after it,
    // badge with its tick, badge gone, late answer in.
    bed.seconds(29.5);
    EXPECT_EQ(bed.popupTitles(), Titles{"CONNEXION"});
    bed.seconds(1);
    EXPECT_EQ(bed.popupTitles(), (Titles{"ERREUR DE CONNEXION", "ERREUR"}));
    EXPECT_EQ(bed.popupDescriptions()[0], "Le délai de connexion est dépassé, réessayez plus tard");
    EXPECT_EQ(errors, 1);
    bed.seconds(1);
    EXPECT_TRUE(manager.connectionIndicator()->tick()->visible());
    bed.seconds(2.5);
    EXPECT_FALSE(manager.connectionIndicator()->visible()) << "slid away 2 s after the tick";
    bed.seconds(20);  // the login's late success arrives
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(manager.hasReceivedProfile());
    EXPECT_EQ(bed.data->getGoldAmount(), 150);
}

// The second press is dropped while the first login runs, along with its callback. Gold of 450 is
// 150 plus one payment of 300.
TEST(FacebookManagerLogin, TwoQuickPressesMakeOneLogin) {
    test::SocialTestBed bed;
    auto& manager = bed.start();
    int successes = 0;
    manager.login([&] { ++successes; }, {});
    manager.login([&] { ++successes; }, {});
    bed.seconds(5);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(bed.socialCalls("login"), 1);
    EXPECT_EQ(bed.data->getGoldAmount(), 450);
}

// Gold goes from 150 to 450 and then 750, because the logout also clears the way for another
// welcome payment.
TEST(FacebookManagerLogin, ALoginAfterALogoutGivesTheWelcomeGoldAgainAndLogoutIsSavedAtOnce) {
    test::SocialTestBed bed;
    auto& manager = bed.start();
    int logouts = 0;
    manager.eventDispatcher()->addEventListener(FacebookManager::LOGOUT, [&](fw::Event&) { ++logouts; });
    manager.login({}, {});
    bed.seconds(5);
    EXPECT_EQ(bed.data->getGoldAmount(), 450);
    EXPECT_FALSE(manager.user()->friends().empty());
    EXPECT_EQ(bed.savedUsername(), "10001");

    // No time passes between the logout and its checks, so clearing the user, sending LOGOUT and
    // saving must all happen inside the call.
    manager.logout();
    EXPECT_EQ(logouts, 1);
    EXPECT_TRUE(manager.user()->friends().empty());
    EXPECT_FALSE(manager.hasReceivedProfile());
    EXPECT_EQ(manager.facebookID(), "");
    EXPECT_EQ(bed.savedUsername(), "") << "the unlinked state is on disk at once";
    EXPECT_EQ(KALMOService::instance().x1(), "2");

    manager.login({}, {});
    bed.seconds(5);
    EXPECT_EQ(bed.data->getGoldAmount(), 750);
}

// The open session replaces the social login, and the permission granted beforehand replaces the
// permission step; friends are still read.
TEST(FacebookManagerLogin, ASilentLoginWithAnOpenSessionReadsOnWithoutTheSocialLogin) {
    test::SocialTestBed bed;
    bed.configure({{"sessionOpen", true}, {"granted", {"public_profile", "publish_actions"}}});
    auto& manager = bed.start();
    int successes = 0;
    manager.login([&] { ++successes; }, {}, false);
    bed.seconds(5);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(bed.socialCalls("login"), 0);
    EXPECT_EQ(bed.socialCalls("requestPublishPermissions"), 0) << "granted already: no permission popup";
    EXPECT_TRUE(bed.popupTitles().empty());
    EXPECT_EQ(manager.user()->friends().size(), 4u);
    EXPECT_EQ(manager.user()->friends()[0]->name(), "Léo Bernard");
}

TEST(FacebookManagerLogin, ALogoutDuringALoginEndsItThroughTheErrorCallback) {
    test::SocialTestBed bed;
    // Holds the profile back for 5 s, so the logout after 1 s falls in the middle of the flow. The
    // profile answer arrives during the later 10 s and must not revive the login. No popup stays,
    // neither progress nor error.
    bed.script->always("social.profile", fw::ServiceOutcome::Success, 5000);
    auto& manager = bed.start();
    int successes = 0;
    int errors = 0;
    manager.login([&] { ++successes; }, [&] { ++errors; });
    bed.seconds(1);
    manager.logout();
    bed.seconds(10);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(bed.data->getGoldAmount(), 150);
    EXPECT_TRUE(bed.popupTitles().empty());
}

TEST(FacebookManagerLogin, WithoutTheNetworkTheLoginFailsCleanly) {
    // The bed is built without the network. One second is enough for the error callback, so the
    // failure does not wait for the 30 s time-out.
    test::SocialTestBed bed(false);
    auto& manager = bed.start();
    EXPECT_FALSE(manager.isAuthenticated());
    int errors = 0;
    manager.login({}, [&] { ++errors; });
    bed.seconds(1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(bed.popupTitles(), (Titles{"ERREUR DE CONNEXION", "ERREUR"}));
}

}  // namespace
}  // namespace zindo::orvid
