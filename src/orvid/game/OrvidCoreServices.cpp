#include "orvid/game/OrvidCoreServices.h"

#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/data/ZindoDataManager.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {

OrvidCoreServices::OrvidCoreServices(Logs& logs, ZindoDataManager& dataManager,
                                     ZindoOrvidAchievement& achievements)
    : _logs(logs), _dataManager(dataManager), _achievements(achievements) {}

void OrvidCoreServices::countInfo(const std::string& counter) {
    _logs.countInfo(counter);
}

void OrvidCoreServices::incrementAchievementValue(const std::string& tag, std::int32_t by) {
    _achievements.incrementAchievementValue(tag, by);
}

void OrvidCoreServices::checkFriendsAchievement(bool send) {
    _achievements.checkFriendsAchievement(send);
}

void OrvidCoreServices::logAppEvent(const std::string& name,
                                    const std::map<std::string, std::string>& params) {
    if (_appEvents) {
        _appEvents(name, params);
    }
}

std::int32_t OrvidCoreServices::getCheckPointTime(std::int32_t number) {
    return _dataManager.getCheckPointTime(number);
}

void OrvidCoreServices::saveCheckPointTime(std::int32_t value, std::int32_t number) {
    _dataManager.saveCheckPointTime(value, number);
}

bool OrvidCoreServices::isPCPActivated(const std::string& name) {
    return _dataManager.isPCPActivated(name);
}

}  // namespace zindo::orvid
