#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"

namespace zindo {

class AchievementManager;

// A back end of the achievement layer: loads the service's achievement state, then reports ready by
// dispatching "handlerReady" (AchievementManager::HANDLER_READY); unlocks, increments and shows the
// service's list.
class IAchievementHandler : public fw::EventDispatcher {
public:
    ~IAchievementHandler() override = default;

    // Starts loading the achievement state.
    virtual void init() = 0;
    // Dispatches "handlerReady".
    virtual void achievementReady() = 0;
    virtual void unlockAchievement(const std::string& serviceId) = 0;
    // Adds `increment` to the achievement's progress; `newValue` is the manager's new total and `goalValue`
    // the threshold.
    virtual void incrementAchievement(const std::string& serviceId, double increment, double newValue,
                                      double goalValue) = 0;
    virtual void displayAchievementList() = 0;
    virtual void resetAchievements() = 0;
    virtual void unlockAchievementList(const std::vector<std::string>& serviceIds) = 0;
    // Service id -> -1 for an unlocked achievement, else its progress.
    virtual std::map<std::string, double> getAchievementState() const = 0;
    // The manager this back end serves.
    virtual void setManager(AchievementManager* manager) = 0;
};

}  // namespace zindo
