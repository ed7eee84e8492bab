#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/level/LevelInfo.h"
#include "utils/optimization/PointPool.h"

namespace zindo {

// Reads a parsed level file into a level model. Static operations only.
class LevelGenerator {
public:
    static constexpr std::int32_t NUM_COLUMN = 20;
    static constexpr std::int32_t NUM_ROW = 50;

    LevelGenerator() = delete;

    // The parsed level file in, a new level model out. Raises an error naming the key when "hero",
    // "wheelList", "wallList" or "coinList" is missing, and when the file holds no record.
    // The records' kinds are those of `kinds` (warps are paired, the model finds its checkpoints); a record
    // of a kind it does not know is read all the same.
    static std::shared_ptr<LevelInfo> generateLevelInfo(const nlohmann::json& levelJSON,
                                                        const WheelKinds& kinds = WheelKinds::shared());

    // The grid cells (column, row) a rectangle covers, column by column, from the shared point pool; the
    // caller recycles each.
    static std::vector<PointPool::PointPtr> getSpacialZoneCoordinatesForRectangle(
        const fw::Rectangle& zone, const fw::Rectangle& levelSpace, const fw::Rectangle& partitionSize,
        std::int32_t numColumn, std::int32_t numRow);
    // The same into a list the caller keeps (no allocation once it is large enough).
    static void getSpacialZoneCoordinatesForRectangle(const fw::Rectangle& zone,
                                                      const fw::Rectangle& levelSpace,
                                                      const fw::Rectangle& partitionSize,
                                                      std::int32_t numColumn, std::int32_t numRow,
                                                      std::vector<PointPool::PointPtr>& out);

private:
    static void readWheels(const nlohmann::json& list, const char* prefix, const WheelKinds& kinds,
                           ObstacleDataList& records);
    static void readWalls(const nlohmann::json& list, ObstacleDataList& records);
    static void readCoins(const nlohmann::json& list, ObstacleDataList& records);
};

}  // namespace zindo
