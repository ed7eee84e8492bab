/*
 * Decides when achievements are reached and translates between the game's tags and the service's
 * ids. The check methods read levels and checkpoints from the data manager and hand values to the
 * base manager, which is given the unlock thresholds at construction. State coming from the
 * service is keyed by id and is turned back into tags before the base sees it. A single shared
 * instance must be created before it is fetched, and the data manager must outlive it.
 */
#include "orvid/achievement/ZindoOrvidAchievement.h"

#include <cctype>
#include <stdexcept>

#include "Constants.h"
#include "orvid/data/ZindoDataManager.h"
#include "platform/runtime/Settings.h"

namespace zindo::orvid {

// Builds the reverse map from the moved-in one. If two tags share an id, the tag later in
// alphabetical order keeps it, because the map is walked in key order.
ZindoOrvidAchievement::ZindoOrvidAchievement(ZindoDataManager& dataManager,
                                             std::map<std::string, std::string> serviceIds)
    : dataManager_(dataManager), idByTag_(std::move(serviceIds)) {
    for (const auto& [tag, id] : idByTag_) {
        tagById_[id] = tag;
    }
    achievementUnlockValueBytag_[COIN] = 1000;
    achievementUnlockValueBytag_[DIAMOND] = 50;
    // The highest magnet level plus the highest diamond level.
    achievementUnlockValueBytag_[UPGRADE] =
        static_cast<int>((Constants::MAGNET_RADIUS.size() - 1) + (Constants::DIAMAND_PROBABILITY.size() - 1));
    achievementUnlockValueBytag_[CHECK_POINT] = 1;
    achievementUnlockValueBytag_[FRIENDS] = 3;
}

// Builds each role from the tag, so "coin" is looked up as "ORVID_ACHIEVEMENT_COIN". An empty
// setting counts as absent.
std::map<std::string, std::string> ZindoOrvidAchievement::serviceIdsFrom(const fw::Settings& settings) {
    std::map<std::string, std::string> ids;
    for (const char* tag : {COIN, DIAMOND, UPGRADE, CHECK_POINT, FRIENDS}) {
        std::string role = SETTINGS_PREFIX;
        for (const char* c = tag; *c; ++c) {
            // toupper is undefined for negative values other than EOF, hence the cast to unsigned
            // char.
            role += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        }
        if (!settings.get(role).empty()) {
            ids[tag] = settings.get(role);
        }
    }
    return ids;
}

// A function-local static exists from its first use, whatever the order of other statics. It is
// returned by reference so that creation and destruction can replace its content.
std::unique_ptr<ZindoOrvidAchievement>& ZindoOrvidAchievement::slot() {
    static std::unique_ptr<ZindoOrvidAchievement> instance;
    return instance;
}

ZindoOrvidAchievement& ZindoOrvidAchievement::getInstance() {
    if (!slot()) {
        throw std::logic_error("ZindoOrvidAchievement has not been created");
    }
    return *slot();
}

// Throws rather than replace a live instance, since references handed out by getInstance would
// dangle. After destroyInstance a new one can be made.
ZindoOrvidAchievement& ZindoOrvidAchievement::createInstance(ZindoDataManager& dataManager,
                                                             std::map<std::string, std::string> serviceIds) {
    if (slot()) {
        throw std::logic_error("An instance of this Singleton already exist");
    }
    slot() = std::make_unique<ZindoOrvidAchievement>(dataManager, std::move(serviceIds));
    return *slot();
}

bool ZindoOrvidAchievement::hasInstance() {
    return slot() != nullptr;
}

void ZindoOrvidAchievement::destroyInstance() {
    slot().reset();
}

// The two levels are added: magnet 3 and diamond 2 report 5 towards the threshold set in the
// constructor.
void ZindoOrvidAchievement::checkUpgradeAchievement(bool send) {
    updateAchievementValue(UPGRADE, dataManager_.getMagnetLevel() + dataManager_.getDiamondLevel(), send);
}

// One purchase is enough, so there is no count to send and the argument has no effect.
void ZindoOrvidAchievement::checkCheckPointAchievement(bool) {
    if (!dataManager_.getDataState().getProperty(ZindoDataState::PAYABLE_CHECK_POINT).empty()) {
        unlockAchievement(CHECK_POINT);
    }
}

// Counts the checkpoint entries above -1, so the values 0, -1 and 12 give 2. The count is sent at
// each call, whatever the argument.
void ZindoOrvidAchievement::checkFriendsAchievement(bool) {
    int count = 0;
    for (const auto& value : dataManager_.getDataState().getProperty(ZindoDataState::CHECK_POINT)) {
        if (value.get<double>() > -1) {
            ++count;
        }
    }
    updateAchievementValue(FRIENDS, count, true);
}

// Returns the service id that belongs to the tag, or nothing when the tag has no id.
std::optional<std::string> ZindoOrvidAchievement::getTag(const std::string& tag) const {
    const auto it = idByTag_.find(tag);
    if (it == idByTag_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Ids that belong to none of the known tags are dropped here.
void ZindoOrvidAchievement::setCurrentAchievementState(const std::map<std::string, double>& state) {
    std::map<std::string, double> byTag;
    for (const auto& [id, value] : state) {
        const auto it = tagById_.find(id);
        if (it != tagById_.end()) {
            byTag[it->second] = value;
        }
    }
    AchievementManager::setCurrentAchievementState(byTag);
}

// Compares the handler before and after the base call, so the stored progress is sent just when
// the handler becomes available and not again at a repeated event.
void ZindoOrvidAchievement::handlerReady(fw::Event& event) {
    const bool wasActive = hasHandler();
    AchievementManager::handlerReady(event);
    if (!wasActive && hasHandler()) {
        checkUpgradeAchievement(true);
        checkCheckPointAchievement(true);
        checkFriendsAchievement(true);
    }
}

}  // namespace zindo::orvid
