#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "achievement/IAchievementHandler.h"
#include "achievement/IGameServices.h"

namespace zindo {

// The achievement back end on the game service. Calls made while the player is not signed in do nothing.
class PlayCenterHandler : public IAchievementHandler, public std::enable_shared_from_this<PlayCenterHandler> {
public:
    explicit PlayCenterHandler(std::shared_ptr<IGameServices> services);

    void init() override;
    void achievementReady() override;
    void unlockAchievement(const std::string& serviceId) override;
    void incrementAchievement(const std::string& serviceId, double increment, double newValue,
                              double goalValue) override;
    void displayAchievementList() override;
    void resetAchievements() override {}
    void unlockAchievementList(const std::vector<std::string>&) override {}
    std::map<std::string, double> getAchievementState() const override;
    void setManager(AchievementManager* manager) override { manager_ = manager; }

private:
    void loaded(const std::vector<GameServiceAchievement>& achievements);

    std::shared_ptr<IGameServices> services_;
    std::optional<std::map<std::string, double>> achievementData_;
    AchievementManager* manager_ = nullptr;
};

}  // namespace zindo
