/*
 * Forwards the game world's reports to three borrowed services held by reference, so the log, the
 * progress store and the achievements must outlive this object. Calls pass straight through with
 * arguments and results unchanged, and no state is kept besides the optional app event sender.
 */
#include "orvid/game/OrvidCoreServices.h"

#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/data/ZindoDataManager.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {

OrvidCoreServices::OrvidCoreServices(Logs& logs, ZindoDataManager& dataManager,
                                     ZindoOrvidAchievement& achievements)
    : logs_(logs), dataManager_(dataManager), achievements_(achievements) {}

void OrvidCoreServices::countInfo(const std::string& counter) {
    logs_.countInfo(counter);
}

void OrvidCoreServices::incrementAchievementValue(const std::string& tag, std::int32_t by) {
    achievements_.incrementAchievementValue(tag, by);
}

void OrvidCoreServices::checkFriendsAchievement(bool send) {
    achievements_.checkFriendsAchievement(send);
}

void OrvidCoreServices::logAppEvent(const std::string& name,
                                    const std::map<std::string, std::string>& params) {
    // An empty std::function throws when called, so events logged before a sender is set are
    // dropped here, not queued for later.
    if (appEvents_) {
        appEvents_(name, params);
    }
}

std::int32_t OrvidCoreServices::getCheckPointTime(std::int32_t number) {
    return dataManager_.getCheckPointTime(number);
}

void OrvidCoreServices::saveCheckPointTime(std::int32_t value, std::int32_t number) {
    dataManager_.saveCheckPointTime(value, number);
}

bool OrvidCoreServices::isPCPActivated(const std::string& name) {
    return dataManager_.isPCPActivated(name);
}

}  // namespace zindo::orvid
