#pragma once

#include <string>
#include <vector>

#include "platform/services/Achievement.h"

namespace fw {

// One event of the game service.
struct GameServiceEvent {
    std::string type;
    std::string id;  // achievement or leaderboard id, when the event concerns one
    std::string errorMessage;
    std::vector<Achievement> achievements;  // achievementsLoaded

    static constexpr const char* kSignInSucceeded = "signInSucceeded";
    static constexpr const char* kSignInFailed = "signInFailed";
    static constexpr const char* kAchievementsLoaded = "achievementsLoaded";
    static constexpr const char* kAchievementsLoadFailed = "achievementsLoadFailed";
    static constexpr const char* kAchievementsViewDismissed = "achievementsViewDismissed";
    static constexpr const char* kLeaderboardViewDismissed = "leaderboardViewDismissed";
    static constexpr const char* kScoreSubmitted = "scoreSubmitted";
    static constexpr const char* kScoreSubmitFailed = "scoreSubmitFailed";
};

}  // namespace fw
