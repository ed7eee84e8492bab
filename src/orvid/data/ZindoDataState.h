#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "data/DataState.h"

namespace zindo::orvid {

// The edition's player record: its keys, the defaults of a new record and their stored forms.
class ZindoDataState : public DataState {
public:
    static constexpr int NUM_CHECK_POINT = 9;
    static constexpr int MAX_UPGRADE_LEVEL = static_cast<int>(Constants::MAGNET_RADIUS.size()) - 1;

    static constexpr const char* GOLD = "gold";
    static constexpr const char* CREATION_DAY = "creationDay";
    static constexpr const char* GAME_PLAYED = "gamePlayed";
    static constexpr const char* HIGH_SCORE = "highScore";
    static constexpr const char* CHECK_POINT = "checkPoint";
    static constexpr const char* PAYABLE_CHECK_POINT = "payableCheckPoint";
    static constexpr const char* MAGNET_LEVEL = "magnetLevel";
    static constexpr const char* DIAMOND_LEVEL = "diamondLevel";
    static constexpr const char* FREE_BONUS_DATE = "FBD";
    static constexpr const char* FREE_VIDEO_DATE = "FVD";
    static constexpr const char* NUBO_OFFER_CLAIMED = "nuboOfferClaimed";

    static constexpr std::int32_t DEFAULT_GOLD = 150;
    // Bounds of the stored lists: values beyond the nine checkpoints are kept up to this many in all,
    // and payable-checkpoint names up to this many, each at most MAX_PCP_NAME_BYTES long.
    static constexpr std::size_t MAX_CHECK_POINT_VALUES = 64;
    static constexpr std::size_t MAX_PCP_NAMES = 64;
    static constexpr std::size_t MAX_PCP_NAME_BYTES = 32;

    // The record class to give the generic store.
    static DataState::RecordClass recordClass();

    // Stored forms of the two list keys: the values joined by ";". Reading stops one piece past the
    // bounds above (the repair step cuts the list and says so), so a huge text costs no more than that.
    static std::string serializecheckPoint(const nlohmann::json& list);
    static nlohmann::json unserializecheckPoint(const std::string& text);
    static std::string serializepayableCheckPoint(const nlohmann::json& list);
    static nlohmann::json unserializepayableCheckPoint(const std::string& text);

protected:
    nlohmann::json createNewEmptyProperties(std::int64_t epochMs) const override;
    void completeConstruction() override;
    void repairLoadedProperties(std::int64_t epochMs, std::vector<std::string>& repairs) override;
    std::optional<nlohmann::json> serializeProperty(const std::string& key,
                                                    const nlohmann::json& value) const override;
    std::optional<nlohmann::json> unserializeProperty(const std::string& key,
                                                      const nlohmann::json& stored) const override;
};

}  // namespace zindo::orvid
