/*
 * Feeds the achievement manager from the game service's events and passes its unlocks and
 * increments back. init subscribes and asks for a load; the answer, good or bad, ends the
 * subscription. A good answer is stored in achievementData_ and then announced through
 * achievementReady.
 */
#include "achievement/PlayCenterHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "achievement/AchievementManager.h"
#include "platform/log/LogChannel.h"

namespace zindo {

PlayCenterHandler::PlayCenterHandler(fw::GameServices& services) : services_(services) {}

PlayCenterHandler::~PlayCenterHandler() {
    stopListening();
}

void PlayCenterHandler::init() {
    // Subscribing comes before the load so that the answer cannot be missed. A repeated init()
    // keeps the one subscription but asks for the load again.
    if (!listening_) {
        listening_ =
            services_.events.add([this](const fw::GameServiceEvent& event) { onServiceEvent(event); });
    }
    services_.loadAchievements();
}

void PlayCenterHandler::stopListening() {
    if (listening_) {
        services_.events.remove(*listening_);
        listening_.reset();
    }
}

void PlayCenterHandler::onServiceEvent(const fw::GameServiceEvent& event) {
    // After a failed load HANDLER_READY is not dispatched, so the manager keeps this back end
    // waiting; another init() subscribes anew.
    if (event.type == fw::GameServiceEvent::kAchievementsLoadFailed) {
        stopListening();
        static const fw::LogChannel channel("PlayCenterHandler");
        channel.warning("achievements not loaded: " + event.errorMessage);
        return;
    }
    if (event.type != fw::GameServiceEvent::kAchievementsLoaded) {
        return;
    }
    stopListening();
    std::map<std::string, double> data;
    for (const auto& achievement : event.achievements) {
        // For an achievement that is not incremental, -1 is the mark the manager reads as
        // unlocked, and 0 means no progress.
        data[achievement.id] =
            achievement.incremental ? achievement.currentSteps : (achievement.unlocked ? -1 : 0);
    }
    // The data must be in place before the dispatch, because the manager calls
    // getAchievementState() from its ready listener.
    achievementData_ = std::move(data);
    achievementReady();
}

void PlayCenterHandler::achievementReady() {
    fw::dispatch(*this, AchievementManager::HANDLER_READY);
}

void PlayCenterHandler::unlockAchievement(const std::string& serviceId) {
    if (services_.isSignedIn()) {
        services_.unlockAchievement(serviceId);
    }
}

void PlayCenterHandler::incrementAchievement(const std::string& serviceId, double increment, double, double) {
    // The service counts whole steps.
    if (!services_.isSignedIn() || !(increment >= 1)) {
        return;
    }
    // An increment of 2.7 sends 2 steps and 0.9 sends none. The negated test above also turns away
    // NaN, and the cap comes before the cast because converting a double beyond the int range is
    // undefined.
    const double steps =
        std::min(std::trunc(increment), static_cast<double>(std::numeric_limits<int>::max()));
    services_.incrementAchievement(serviceId, static_cast<int>(steps));
}

void PlayCenterHandler::displayAchievementList() {
    if (services_.isSignedIn()) {
        services_.showAchievements();
    }
}

std::map<std::string, double> PlayCenterHandler::getAchievementState() const {
    return achievementData_ ? *achievementData_ : std::map<std::string, double>{};
}

}  // namespace zindo
