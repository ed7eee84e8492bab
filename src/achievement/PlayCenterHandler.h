#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "achievement/IAchievementHandler.h"
#include "platform/core/ListenerKey.h"
#include "platform/services/GameServices.h"

namespace zindo {

// The achievement back end on the game service. Calls made while the player is not signed in do nothing.
class PlayCenterHandler : public IAchievementHandler {
public:
    // The service must outlive the handler.
    explicit PlayCenterHandler(fw::GameServices& services);
    ~PlayCenterHandler() override;

    // Listens for the service's answer to a load of the achievements, then asks for that load.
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
    void onServiceEvent(const fw::GameServiceEvent& event);
    void stopListening();

    fw::GameServices& services_;
    std::optional<fw::ListenerKey> listening_;
    std::optional<std::map<std::string, double>> achievementData_;
    AchievementManager* manager_ = nullptr;
};

}  // namespace zindo
