#pragma once
#include <string>
#include <vector>

#include "platform/services/GameServices.h"

namespace zindo::testing {

// A game service whose answers the test sends: loads are counted and answered by answerLoad / failLoad;
// every other call is recorded as a line ("unlock id", "increment id 40", "show").
class ScriptedGameServices : public fw::GameServices {
public:
    bool isSupported() const override { return true; }
    void signIn() override {}
    bool isSignedIn() const override { return signedIn; }
    void loadAchievements() override { ++loads; }
    void unlockAchievement(const std::string& id) override { calls.push_back("unlock " + id); }
    void incrementAchievement(const std::string& id, int steps) override {
        calls.push_back("increment " + id + " " + std::to_string(steps));
    }
    void showAchievements() override { calls.push_back("show"); }
    void submitScore(const std::string&, std::int64_t) override {}
    void showLeaderboard(const std::string&) override {}
    fw::RatePrompt* ratePrompt() override { return nullptr; }

    void answerLoad(const std::vector<fw::Achievement>& achievements) {
        fw::GameServiceEvent event;
        event.type = fw::GameServiceEvent::kAchievementsLoaded;
        event.achievements = achievements;
        events.dispatch(event);
    }
    void failLoad(const std::string& reason = "offline") {
        fw::GameServiceEvent event;
        event.type = fw::GameServiceEvent::kAchievementsLoadFailed;
        event.errorMessage = reason;
        events.dispatch(event);
    }

    bool signedIn = true;
    int loads = 0;
    std::vector<std::string> calls;
};

}  // namespace zindo::testing
