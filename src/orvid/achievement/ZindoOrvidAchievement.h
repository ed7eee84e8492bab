#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "achievement/AchievementManager.h"

namespace fw {
class Settings;
}

namespace zindo::orvid {

class ZindoDataManager;

// The edition's achievements: coins and diamonds collected (counted during a run, sent at its end), the
// upgrade levels bought, a payable checkpoint bought, and checkpoints reached.
class ZindoOrvidAchievement : public AchievementManager {
public:
    static constexpr const char* COIN = "coin";
    static constexpr const char* DIAMOND = "diamond";
    static constexpr const char* UPGRADE = "upgrade";
    static constexpr const char* CHECK_POINT = "checkpoint";
    static constexpr const char* FRIENDS = "friends";

    // The settings role of a tag's service id: "ORVID_ACHIEVEMENT_" + the tag in upper case.
    static constexpr const char* SETTINGS_PREFIX = "ORVID_ACHIEVEMENT_";
    // The service ids of the five tags found in the settings; a tag without one is left out (and never
    // reported to the game service).
    static std::map<std::string, std::string> serviceIdsFrom(const fw::Settings& settings);

    // `serviceIds` maps each tag to the game service's achievement id (deployment settings).
    ZindoOrvidAchievement(ZindoDataManager& dataManager, std::map<std::string, std::string> serviceIds);

    // The application's one instance: made once by createInstance, then reached through getInstance.
    static ZindoOrvidAchievement& getInstance();
    static ZindoOrvidAchievement& createInstance(ZindoDataManager& dataManager,
                                                 std::map<std::string, std::string> serviceIds);
    static bool hasInstance();
    static void destroyInstance();

    void checkUpgradeAchievement(bool send = false);
    void checkCheckPointAchievement(bool send = false);
    void checkFriendsAchievement(bool send = false);

    std::optional<std::string> getTag(const std::string& tag) const override;

protected:
    void setCurrentAchievementState(const std::map<std::string, double>& state) override;
    void handlerReady(fw::Event& event) override;

private:
    static std::unique_ptr<ZindoOrvidAchievement>& slot();

    ZindoDataManager& dataManager_;
    std::map<std::string, std::string> idByTag_;
    std::map<std::string, std::string> tagById_;
};

}  // namespace zindo::orvid
