#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/IEventLog.h"
#include "orvid/data/ZindoDataState.h"
#include "platform/core/EventType.h"

namespace zindo::orvid {

class ZindoOrvidAchievement;

// The game-facing store of the player's progress: coins, best distance, checkpoints, payable checkpoints,
// upgrade levels, reward times and the partner gift, plus the start point chosen for the next run (memory
// only). Every change goes through an update request with the right save flag.
class ZindoDataManager : public DataManager {
public:
    static constexpr fw::EventType<void> GOLD_UPDATED{"gold_updated"};
    static inline const std::string SHARED_OBJECT_LOGGED = Constants::SHARED_OBJECT_LOGGED;
    static constexpr std::int64_t DAY_MS = 86400000;

    ZindoDataManager(std::shared_ptr<fw::LocalStorage> storage, fw::TimeSource& time,
                     IEventLog* log = nullptr);

    ZindoDataState& getZindoDataState();

    // The achievements told after a payable checkpoint is bought (none until set). Not owned.
    void setAchievements(ZindoOrvidAchievement* achievements) { achievements_ = achievements; }

    // Coins.
    std::int32_t getGoldAmount() const;
    void increaseGold(std::int32_t amount, bool save = true);
    void spendGold(std::int32_t amount);
    // Changes the balance by `goldChange` together with `changes` and saves once, so that on disk the
    // balance and the rest change together; then dispatches "gold_updated". Answers false when the save
    // failed: the change holds for this session only, until a later save succeeds.
    bool commitGoldChange(std::int32_t goldChange, const std::vector<UpdateRequest>& changes);

    // Checkpoints (numbers from 1).
    void saveCheckPointTime(std::int32_t time, std::int32_t checkPoint);
    std::int32_t getCheckPointTime(std::int32_t checkPoint) const;
    std::int32_t getLastActivatedCheckPointNumber() const;
    std::int32_t getLastCheckPointNumber() const;
    std::int32_t getNumAvailableCheckpoints() const { return ZindoDataState::NUM_CHECK_POINT; }

    // Payable checkpoints.
    void savePCP(const std::string& name);
    bool isPCPActivated(const std::string& name) const;

    // Upgrades, 0 to 5.
    std::int32_t getMagnetLevel() const;
    std::int32_t getDiamondLevel() const;
    void setMagnetLevel(std::int32_t level);
    void setDiamondLevel(std::int32_t level);
    static bool isValidLevel(std::int32_t level);

    // Reward times (milliseconds since 1970, 0 for never) and the partner gift.
    std::int64_t getFreeCoinTime() const;
    std::int64_t getFreeVideoTime() const;
    void setFreeCoinTime();
    void setFreeVideoTime();
    bool getNuboClaimed() const;
    void setNuboClaimed();

    // Counters and record.
    void incrementGameCounter();
    std::int32_t getNumGame() const;
    std::int32_t getDayNumber() const;
    void setHighScore(std::int32_t distance);
    std::int32_t getPlayerHighScore() const;
    std::int64_t now() const;

    // Start selection, memory only.
    void setSelectedCheckPointNumber(std::int32_t checkPoint) { selectedCheckPoint_ = checkPoint; }
    std::int32_t getSelectedCheckPointNumber() const { return selectedCheckPoint_; }
    void setSelectedPCPName(std::optional<std::string> name) { selectedPCPName_ = std::move(name); }
    const std::optional<std::string>& getSelectedPCPName() const { return selectedPCPName_; }

    void resetData() override;

    // Account copies under "state_" + account id. Ids that are not safe storage names are refused.
    static bool isSafeAccountId(const std::string& accountId);
    // Writes the current record under "state_" + its username, when it is linked to a safe id.
    void saveLoggedState();
    // Makes the record stored for the account the current one; false (nothing changes) when there is none,
    // when it cannot be read, or when the id is refused.
    bool tryToRetrieveSavedState(const std::string& accountId);

private:
    std::int32_t readInt(const char* key) const;
    std::int64_t readTime(const char* key) const;
    nlohmann::json analyticsData() const;
    void logEvent(const std::string& name, const nlohmann::json& data);
    void dispatchGoldUpdated();

    IEventLog* log_;
    ZindoOrvidAchievement* achievements_ = nullptr;
    std::int32_t selectedCheckPoint_ = 0;
    std::optional<std::string> selectedPCPName_;
};

}  // namespace zindo::orvid
