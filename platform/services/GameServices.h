#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Signal.h"
#include "platform/services/GameServiceEvent.h"
#include "platform/services/RatePrompt.h"

namespace fw {

// The game service (achievements, leaderboards, the rate prompt). Answers arrive as events:
//   signIn           -> signInSucceeded | signInFailed
//   loadAchievements -> achievementsLoaded | achievementsLoadFailed
//   showAchievements -> achievementsViewDismissed (when the player closes the view)
//   submitScore      -> scoreSubmitted | scoreSubmitFailed
//   showLeaderboard  -> leaderboardViewDismissed
// Unlocks and increments are sent without an answer and only while a player is signed in.
class GameServices {
public:
    virtual ~GameServices() = default;

    Signal<const GameServiceEvent&> events;

    virtual bool isSupported() const = 0;
    virtual void signIn() = 0;
    virtual bool isSignedIn() const = 0;
    virtual void loadAchievements() = 0;
    virtual void unlockAchievement(const std::string& id) = 0;
    virtual void incrementAchievement(const std::string& id, int steps) = 0;
    virtual void showAchievements() = 0;
    virtual void submitScore(const std::string& leaderboardId, std::int64_t score) = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    // The rate-the-app prompt, or nullptr where the service offers none.
    virtual RatePrompt* ratePrompt() = 0;
};

}  // namespace fw
