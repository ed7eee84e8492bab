#pragma once
#include <string>
#include <utility>
#include <vector>

#include "achievement/IGameServices.h"

namespace zindo::testing {

// A game service whose answers the test delivers: loads wait until answerLoad / failLoad; every other call
// is recorded as a line ("unlock id", "increment id 40", "show").
class ScriptedGameServices : public IGameServices {
public:
    bool isSignedIn() const override { return signedIn; }
    void loadAchievements(LoadedCallback loaded, FailedCallback failed) override {
        pendingLoads.emplace_back(std::move(loaded), std::move(failed));
    }
    void unlockAchievement(const std::string& id) override { calls.push_back("unlock " + id); }
    void incrementAchievement(const std::string& id, int steps) override {
        calls.push_back("increment " + id + " " + std::to_string(steps));
    }
    void showAchievements() override { calls.push_back("show"); }

    // Answers the oldest waiting load.
    void answerLoad(const std::vector<GameServiceAchievement>& achievements) {
        auto next = takeLoad();
        next.first(achievements);
    }
    void failLoad(const std::string& reason = "offline") {
        auto next = takeLoad();
        next.second(reason);
    }

    bool signedIn = true;
    std::vector<std::string> calls;
    std::vector<std::pair<LoadedCallback, FailedCallback>> pendingLoads;

private:
    std::pair<LoadedCallback, FailedCallback> takeLoad() {
        auto next = std::move(pendingLoads.front());
        pendingLoads.erase(pendingLoads.begin());
        return next;
    }
};

}  // namespace zindo::testing
