/*
 * A game service without a back end: requests only add a line to calls, and the test later
 * produces the outcome. The answering methods update signedIn and then dispatch an event to the
 * listeners, so a request by itself changes no state. The supported flag is merely reported; calls
 * are recorded whatever its value.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/GameServices.h"

namespace zindo::testing {

// A game service the test answers by hand: every call is recorded as a line ("signIn", "submit id 1234",
// "showLeaderboard id"), and answerSignIn / dismissAchievements dispatch the events the real one would.
class ControlledGameServices : public fw::GameServices {
public:
    bool isSupported() const override { return supported; }
    void signIn() override { calls.push_back("signIn"); }
    bool isSignedIn() const override { return signedIn; }
    void loadAchievements() override { calls.push_back("loadAchievements"); }
    void unlockAchievement(const std::string& id) override { calls.push_back("unlock " + id); }
    void incrementAchievement(const std::string& id, int steps) override {
        calls.push_back("increment " + id + " " + std::to_string(steps));
    }
    void showAchievements() override { calls.push_back("showAchievements"); }
    void submitScore(const std::string& id, std::int64_t score) override {
        calls.push_back("submit " + id + " " + std::to_string(score));
    }
    void showLeaderboard(const std::string& id) override { calls.push_back("showLeaderboard " + id); }
    fw::RatePrompt* ratePrompt() override { return nullptr; }

    void answerSignIn(bool succeeded) {
        // Set before the event goes out, so a listener that asks isSignedIn() already gets the new
        // answer.
        signedIn = succeeded;
        send(succeeded ? fw::GameServiceEvent::kSignInSucceeded : fw::GameServiceEvent::kSignInFailed);
    }
    // Pass true to play a player who signed out inside the achievements view; false keeps the
    // sign-in state as it is.
    void dismissAchievements(bool signedOutInside) {
        if (signedOutInside) {
            signedIn = false;
        }
        send(fw::GameServiceEvent::kAchievementsViewDismissed);
    }
    // Fills in only the type of the event. It is public, so a test can also send a type that the
    // two methods above do not cover.
    void send(const char* type) {
        fw::GameServiceEvent event;
        event.type = type;
        events.dispatch(event);
    }
    // Compares whole lines, so "submit id 12" does not count "submit id 1234".
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    bool supported = true;
    bool signedIn = false;
    std::vector<std::string> calls;
};

}  // namespace zindo::testing
