#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/core/ICoreServices.h"

namespace zindo {
class Logs;
}

namespace zindo::orvid {

class ZindoDataManager;
class ZindoOrvidAchievement;

// What the game world reports, for the edition: counters to the event log, pickups and the friends recount
// to the edition's achievements, checkpoint values and bought payable checkpoints from the progress store.
// The social network's app events go to the sender given (none until the social layer provides one).
class OrvidCoreServices : public ICoreServices {
public:
    using AppEventSender = std::function<void(const std::string&, const std::map<std::string, std::string>&)>;

    OrvidCoreServices(Logs& logs, ZindoDataManager& dataManager, ZindoOrvidAchievement& achievements);

    void setAppEventSender(AppEventSender sender) { appEvents_ = std::move(sender); }

    void countInfo(const std::string& counter) override;
    void incrementAchievementValue(const std::string& tag, std::int32_t by) override;
    void checkFriendsAchievement(bool send) override;
    void logAppEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
    std::int32_t getCheckPointTime(std::int32_t number) override;
    void saveCheckPointTime(std::int32_t value, std::int32_t number) override;
    bool isPCPActivated(const std::string& name) override;

private:
    Logs& logs_;
    ZindoDataManager& dataManager_;
    ZindoOrvidAchievement& achievements_;
    AppEventSender appEvents_;
};

}  // namespace zindo::orvid
