#pragma once
#include <functional>
#include <string>
#include <vector>

#include "achievement/GameServiceAchievement.h"

namespace zindo {

// The game-service calls the achievement back end makes. The platform's service adapter implements it.
class IGameServices {
public:
    using LoadedCallback = std::function<void(const std::vector<GameServiceAchievement>&)>;
    using FailedCallback = std::function<void(const std::string& reason)>;

    virtual ~IGameServices() = default;
    virtual bool isSignedIn() const = 0;
    // Answers later, on the main loop, with at most one of the two callbacks.
    virtual void loadAchievements(LoadedCallback loaded, FailedCallback failed) = 0;
    virtual void unlockAchievement(const std::string& id) = 0;
    virtual void incrementAchievement(const std::string& id, int steps) = 0;
    virtual void showAchievements() = 0;
};

}  // namespace zindo
