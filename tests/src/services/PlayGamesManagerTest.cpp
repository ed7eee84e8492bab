/*
 * Drives the sign-in states of PlayGamesManager through ControlledGameServices, where a test
 * decides when and how a sign-in is answered. One table checks the state and the error after each
 * step from each starting state, which reach() builds through the manager's public calls and the
 * service's answers. The other tests follow the callbacks: their arguments, their order against
 * state changes, and what happens when a new sign-in replaces a waiting one. The manager and
 * KALMOService are shared instances, so the fixture resets both before and after each test.
 */
#include "services/PlayGamesManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/KALMOService.h"
#include "support/services/ControlledGameServices.h"

namespace zindo {
namespace {

using testing::ControlledGameServices;

class PlayGamesManagerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager().reset();
        // A successful sign-in marks the player as logged in here, so without this reset the mark
        // would leak into the next test.
        KALMOService::instance().resetForTests();
    }
    void TearDown() override {
        // The manager holds a pointer to `games`, so it must let go before the fixture's members
        // are destroyed.
        manager().reset();
        KALMOService::instance().resetForTests();
    }
    static PlayGamesManager& manager() { return PlayGamesManager::getInstance(); }

    // Callbacks that write what they received into `heard`.
    PlayGamesManager::Callback hear(const std::string& name) {
        // The name is copied, because the callback runs after hear() has returned.
        return [this, name](const PlayGamesManager::Arguments& args) {
            std::string line = name + "(";
            for (std::size_t i = 0; i < args.size(); ++i) {
                // Commas go between the arguments: "ko" with a and b gives "ko(a,b)", and an empty
                // list gives "ko()".
                line += (i ? "," : "") + args[i];
            }
            heard.push_back(line + ")");
        };
    }
    // Left out of SetUp() so that a test can change `games` first, such as turning `supported`
    // off, which must happen before init().
    void connect() {
        manager().setGameServices(&games);
        manager().init();
    }

    ControlledGameServices games;
    std::vector<std::string> heard;
};

// How the manager gets into each state before the step under test.
enum class Before { NotCreated, Created, Failed, Succeeded, SignedOut };

// Each state is reached by going further along the same path, so the function returns as soon as
// the wanted one is met. For NotCreated the services are set but init() is left to the step under
// test.
void reach(Before before, ControlledGameServices& games) {
    auto& m = PlayGamesManager::getInstance();
    m.setGameServices(&games);
    if (before == Before::NotCreated) {
        return;
    }
    m.init();
    if (before == Before::Created) {
        return;
    }
    m.signIn({}, std::nullopt, {}, std::nullopt, true);
    // Failed gets a refusal; Succeeded and SignedOut both need a success first.
    games.answerSignIn(before != Before::Failed);
    if (before == Before::SignedOut) {
        // Closing the achievements view with the signed-out flag turns the success into a
        // sign-out.
        games.dismissAchievements(true);
    }
}

TEST_F(PlayGamesManagerStateTest, StateTransitions) {
    enum class Step { Init, SignIn, ForcedSignIn, Succeed, Fail, DismissSignedOut, DismissSignedIn };
    struct Case {
        const char* name;
        Before before;
        Step step;
        // The codes seen in the table are 0 for created, 2 for a failed sign-in, 3 for a
        // successful one and 4 for signed out.
        std::int32_t after;
        const char* error;  // the misuse's message, or nullptr
    };
    // A plain sign-in is refused only from state 3, where the force flag is needed. The rows that
    // start a sign-in without answering it expect the old state, since only the answer changes it.
    const Case cases[] = {
        {"init creates the connection", Before::NotCreated, Step::Init, 0, nullptr},
        {"init twice", Before::Created, Step::Init, 0,
         "PlayGamesManager cannot be initialised twice, current state: 0"},
        {"init after a failure", Before::Failed, Step::Init, 2,
         "PlayGamesManager cannot be initialised twice, current state: 2"},
        {"init after a success", Before::Succeeded, Step::Init, 3,
         "PlayGamesManager cannot be initialised twice, current state: 3"},
        {"init after a sign-out", Before::SignedOut, Step::Init, 4,
         "PlayGamesManager cannot be initialised twice, current state: 4"},
        {"sign in when created", Before::Created, Step::SignIn, 0, nullptr},
        {"sign in again after a failure", Before::Failed, Step::SignIn, 2, nullptr},
        {"sign in again after a sign-out", Before::SignedOut, Step::SignIn, 4, nullptr},
        {"unforced sign in while signed in", Before::Succeeded, Step::SignIn, 3,
         "Can't sign in in this state : 3"},
        {"forced sign in while signed in", Before::Succeeded, Step::ForcedSignIn, 3, nullptr},
        {"success answer", Before::Created, Step::Succeed, 3, nullptr},
        {"failure answer", Before::Created, Step::Fail, 2, nullptr},
        {"failure after success", Before::Succeeded, Step::Fail, 2, nullptr},
        {"view closed after signing out inside it", Before::Succeeded, Step::DismissSignedOut, 4, nullptr},
        {"view closed still signed in", Before::Succeeded, Step::DismissSignedIn, 3, nullptr},
        {"view closed after a failure, signed out", Before::Failed, Step::DismissSignedOut, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager().reset();
        // Hides the fixture's member on purpose of isolation: a fresh service for each row carries
        // over no listener and no pending answer.
        ControlledGameServices games;
        reach(c.before, games);
        std::string error;
        // The checks stand after the catch, so a refused step is also tested for leaving the state
        // as it was. Another exception type is not caught here and fails the test.
        try {
            switch (c.step) {
                case Step::Init:
                    manager().init();
                    break;
                case Step::SignIn:
                    manager().signIn();
                    break;
                case Step::ForcedSignIn:
                    manager().signIn({}, std::nullopt, {}, std::nullopt, true);
                    break;
                case Step::Succeed:
                    manager().signIn();
                    games.answerSignIn(true);
                    break;
                case Step::Fail:
                    // Forced, because one row starts from a success, where a plain sign-in would
                    // throw before any answer could fail.
                    manager().signIn({}, std::nullopt, {}, std::nullopt, true);
                    games.answerSignIn(false);
                    break;
                case Step::DismissSignedOut:
                    games.dismissAchievements(true);
                    break;
                case Step::DismissSignedIn:
                    games.dismissAchievements(false);
                    break;
            }
        } catch (const std::logic_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error ? c.error : "");
        EXPECT_EQ(manager().state(), c.after);
        // Detaches the manager from this row's `games` before that local object is destroyed.
        manager().reset();
    }
}

TEST_F(PlayGamesManagerStateTest, ASignInRunningKeepsItsStateUntilTheAnswer) {
    connect();
    manager().signIn();
    EXPECT_EQ(games.count("signIn"), 1);
    // There is no separate state for a running sign-in: the old one stands until the answer.
    EXPECT_EQ(manager().state(), PlayGamesManager::STATE_CREATED);
    games.answerSignIn(true);
    EXPECT_EQ(manager().state(), PlayGamesManager::STATE_SIGN_SUCCESS);
}

TEST_F(PlayGamesManagerStateTest, AMisuseKeepsTheStoredCallbacks) {
    connect();
    manager().signIn({}, std::nullopt, {}, std::nullopt, true);
    games.answerSignIn(true);
    manager().signIn(hear("first"), std::nullopt, {}, std::nullopt, true);
    // The state is 3 and the call is not forced, so it throws. It must do so before storing
    // "second", or the answer below would reach the wrong callback.
    EXPECT_THROW(manager().signIn(hear("second")), std::logic_error);
    games.answerSignIn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"first()"}));
}

TEST_F(PlayGamesManagerStateTest, CallbacksReceiveTheirArgumentLists) {
    struct Case {
        bool succeeds;
        std::optional<PlayGamesManager::Arguments> successArgs;
        std::optional<PlayGamesManager::Arguments> failureArgs;
        const char* heard;
    };
    // Arguments given for the other outcome must not leak: a failure with only a success list is
    // heard as "ko()", and a success with only a failure list as "ok()".
    const Case cases[] = {
        {true, PlayGamesManager::Arguments{"level3_II"}, std::nullopt, "ok(level3_II)"},
        {false, PlayGamesManager::Arguments{"level3_II"}, std::nullopt, "ko()"},
        {true, std::nullopt, PlayGamesManager::Arguments{"x"}, "ok()"},
        {false, std::nullopt, PlayGamesManager::Arguments{"a", "b"}, "ko(a,b)"},
    };
    for (const Case& c : cases) {
        manager().reset();
        heard.clear();
        connect();
        manager().signIn(hear("ok"), c.successArgs, hear("ko"), c.failureArgs, true);
        games.answerSignIn(c.succeeds);
        EXPECT_EQ(heard, (std::vector<std::string>{c.heard}));
    }
}

TEST_F(PlayGamesManagerStateTest, TheLoggedInMarkIsSetBeforeTheSuccessCallback) {
    connect();
    std::string markDuringCallback;
    // Not a state the tests expect, so a callback that did not run cannot pass by luck.
    std::int32_t stateDuringCallback = -9;
    // The callback looks at the login mark and the state from inside, which shows what a caller
    // can rely on at that moment: "1/3" and a finished sign-in.
    manager().signIn(
        [&](const PlayGamesManager::Arguments&) {
            markDuringCallback = KALMOService::instance().x1() + "/" + KALMOService::instance().x2();
            stateDuringCallback = manager().state();
        },
        std::nullopt, {}, std::nullopt, false);
    EXPECT_EQ(KALMOService::instance().x1(), "2");  // not before the answer
    games.answerSignIn(true);
    EXPECT_EQ(markDuringCallback, "1/3");
    EXPECT_EQ(stateDuringCallback, PlayGamesManager::STATE_SIGN_SUCCESS);
}

TEST_F(PlayGamesManagerStateTest, ASignInStartedInsideACallbackKeepsItsAnswer) {
    connect();
    // The retry starts while the failure is still being delivered. The manager must have put the
    // old callbacks aside before calling this one; clearing them afterwards would wipe out the
    // retry's.
    manager().signIn({}, std::nullopt, [this](const PlayGamesManager::Arguments&) {
        heard.push_back("failed once");
        manager().signIn(hear("retry ok"), std::nullopt, hear("retry ko"));
    });
    games.answerSignIn(false);
    EXPECT_EQ(games.count("signIn"), 2);
    games.answerSignIn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed once", "retry ok()"}));
}

TEST_F(PlayGamesManagerStateTest, TheNewestSignInTakesTheAnswerAndALateSecondAnswerIsIgnored) {
    connect();
    manager().signIn(hear("old"));
    // Accepted without force because the state is still 0, and it replaces the waiting callbacks,
    // so "old" is not called.
    manager().signIn(hear("new"));
    games.answerSignIn(true);
    // The first answer has used up the callbacks, so this one has nothing to call.
    games.answerSignIn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"new()"}));
}

TEST_F(PlayGamesManagerStateTest, ADismissalBeforeAnySignInChangesNothing) {
    connect();
    // A dismissal counts once a sign-in has been answered, even by a failure, as the table shows;
    // before that it is ignored and the state stays 0 instead of becoming 4.
    games.dismissAchievements(true);
    EXPECT_EQ(manager().state(), PlayGamesManager::STATE_CREATED);
}

TEST_F(PlayGamesManagerStateTest, WithoutTheGameServiceSignInFailsThroughItsCallback) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "unforced");
        manager().reset();
        heard.clear();
        games.supported = false;
        connect();
        ASSERT_EQ(manager().state(), PlayGamesManager::STATE_NOT_INIT);
        EXPECT_FALSE(manager().isSignedIn());
        // The failure callback runs inside signIn() with its own arguments, since no answer will
        // come. Even the plain call does not throw, although the manager is not initialised.
        EXPECT_NO_THROW(
            manager().signIn(hear("ok"), std::nullopt, hear("ko"), PlayGamesManager::Arguments{"k"}, force));
        EXPECT_EQ(heard, (std::vector<std::string>{"ko(k)"}));
        EXPECT_EQ(manager().state(), PlayGamesManager::STATE_NOT_INIT);
        EXPECT_EQ(games.count("signIn"), 0);
        // The device may gain the service later: init is accepted again.
        games.supported = true;
        manager().init();
        EXPECT_EQ(manager().state(), PlayGamesManager::STATE_CREATED);
    }
}

TEST_F(PlayGamesManagerStateTest, IsSignedInAsksTheServiceNotTheState) {
    connect();
    // Changes the service behind the manager's back: isSignedIn() follows it, while the state
    // still tells what the manager's own sign-ins did.
    games.signedIn = true;
    EXPECT_TRUE(manager().isSignedIn());
    EXPECT_EQ(manager().state(), PlayGamesManager::STATE_CREATED);
}

TEST_F(PlayGamesManagerStateTest, ResetUnhooksFromTheService) {
    connect();
    manager().signIn(hear("ok"));
    // Reset with a sign-in under way. Its callback is dropped and no listener is left on the
    // service, so the late answer reaches nothing.
    manager().reset();
    games.answerSignIn(true);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(games.events.numListeners(), 0u);
}

}  // namespace
}  // namespace zindo
