#include "achievement/PlayCenterHandler.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "achievement/AchievementManager.h"

namespace zindo {

PlayCenterHandler::PlayCenterHandler(std::shared_ptr<IGameServices> services)
    : services_(std::move(services)) {}

void PlayCenterHandler::init() {
    // The answer reaches this handler only while it lives.
    std::weak_ptr<PlayCenterHandler> weak = weak_from_this();
    services_->loadAchievements(
        [weak](const std::vector<GameServiceAchievement>& achievements) {
            if (auto self = weak.lock()) {
                self->loaded(achievements);
            }
        },
        [](const std::string& reason) {
            std::clog << "[PlayCenterHandler] achievements not loaded: " << reason << '\n';
        });
}

void PlayCenterHandler::loaded(const std::vector<GameServiceAchievement>& achievements) {
    std::map<std::string, double> data;
    for (const auto& achievement : achievements) {
        data[achievement.id] =
            achievement.incremental ? achievement.currentSteps : (achievement.unlocked ? -1 : 0);
    }
    achievementData_ = std::move(data);
    achievementReady();
}

void PlayCenterHandler::achievementReady() {
    dispatchEventWith(AchievementManager::HANDLER_READY);
}

void PlayCenterHandler::unlockAchievement(const std::string& serviceId) {
    if (services_->isSignedIn()) {
        services_->unlockAchievement(serviceId);
    }
}

void PlayCenterHandler::incrementAchievement(const std::string& serviceId, double increment, double, double) {
    if (!services_->isSignedIn() || !(increment >= 1)) {
        return;
    }
    const double steps =
        std::min(std::trunc(increment), static_cast<double>(std::numeric_limits<int>::max()));
    services_->incrementAchievement(serviceId, static_cast<int>(steps));
}

void PlayCenterHandler::displayAchievementList() {
    if (services_->isSignedIn()) {
        services_->showAchievements();
    }
}

std::map<std::string, double> PlayCenterHandler::getAchievementState() const {
    return achievementData_ ? *achievementData_ : std::map<std::string, double>{};
}

}  // namespace zindo
