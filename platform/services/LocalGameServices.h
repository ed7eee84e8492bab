#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/GameServices.h"
#include "platform/services/StandInService.h"

namespace fw {

class LocalStorage;
class SharedObject;

// The offline game service. Achievements and leaderboard submissions are kept in the storage object
// "fwGameServices", with the signed-in flag.
//
// Script section "games": "supported" (default true), "achievements" [{id, incremental, totalSteps}];
// calls "signIn", "loadAchievements", "showAchievements" (data {"signOut": true} signs the player out inside
// the view), "submitScore", "showLeaderboard".
class LocalGameServices : public GameServices, public StandInService {
public:
    LocalGameServices(MainLoop& loop, std::shared_ptr<ServiceScript> script, LocalStorage* storage = nullptr);

    void setRatePrompt(std::unique_ptr<RatePrompt> prompt) { ratePrompt_ = std::move(prompt); }

    bool isSupported() const override;
    void signIn() override;
    bool isSignedIn() const override { return signedIn_; }
    void loadAchievements() override;
    void unlockAchievement(const std::string& id) override;
    void incrementAchievement(const std::string& id, int steps) override;
    void showAchievements() override;
    void submitScore(const std::string& leaderboardId, std::int64_t score) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    RatePrompt* ratePrompt() override { return ratePrompt_.get(); }

    std::vector<Achievement> achievements() const;
    // Every score submitted to a leaderboard, oldest first.
    const std::vector<std::int64_t>& submittedScores(const std::string& leaderboardId) const;

private:
    void save();
    void emit(GameServiceEvent event) { announce(events, event); }

    bool signedIn_ = false;
    std::map<std::string, Achievement> achievements_;
    std::map<std::string, std::vector<std::int64_t>> scores_;
    std::shared_ptr<SharedObject> state_;
    std::unique_ptr<RatePrompt> ratePrompt_;
};

}  // namespace fw
