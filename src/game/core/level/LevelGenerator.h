#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/core/level/LevelInfo.h"
#include "utils/optimization/PointPool.h"

namespace zindo {

// Reads a parsed level file into a level model. Static operations only.
//
// The reader checks what it reads: every entry must be one the game can play, or the level is refused
// with one error that names the entry, the key and the value ("level file: wheel_3: "radius" 1e+300 is
// out of range (1 to 1000)"). A wheel needs numbers "x", "y", "radius" and "frequency" and a "type" of a
// kind it knows; a wall its two ends, a "type" and a "thickness"; a coin and the hero "x" and "y"; every
// number lies within the bounds below, and each kind checks what is its own (an eject wheel turns, a wall
// is thick enough, a payable checkpoint has a name it can price).
class LevelGenerator {
public:
    static constexpr std::int32_t NUM_COLUMN = 20;
    static constexpr std::int32_t NUM_ROW = 50;

    // Bounds of what a level may hold (level units, turns per second).
    static constexpr double MAX_COORDINATE = 1e7;
    static constexpr double MIN_RADIUS = 1;
    static constexpr double MAX_RADIUS = 1000;
    static constexpr double MAX_THICKNESS = 1000;
    static constexpr double MAX_FREQUENCY = 20;
    static constexpr double MAX_POWER = 10000;
    static constexpr double MAX_ANGLE = 1e6;

    LevelGenerator() = delete;

    // The parsed level file in, a new level model out. Raises an error naming the key when "hero",
    // "wheelList", "wallList" or "coinList" is missing, when the file holds no record, and for the first
    // entry that cannot be played (see above).
    // The records' kinds are those of `kinds` (warps are paired, the model finds its checkpoints); a wheel
    // of a type it does not know is refused.
    static std::shared_ptr<LevelInfo> generateLevelInfo(const nlohmann::json& levelJSON,
                                                        const WheelKinds& kinds = WheelKinds::shared());

    // One entry of a wheel list, a wall or a coin checked and read into `out`; the problem (naming the key
    // and its value, not the entry) when it cannot be played. The level tools share these checks.
    static std::optional<std::string> readWheelEntry(const nlohmann::json& source, const WheelKinds& kinds,
                                                     ObstacleEntry& out);
    static std::optional<std::string> readWallEntry(const nlohmann::json& source, ObstacleEntry& out);
    static std::optional<std::string> readCoinEntry(const nlohmann::json& source, ObstacleEntry& out);
    // The problem of a "tutorial" list, if any.
    static std::optional<std::string> checkTutorials(const nlohmann::json& list);
    // Every key of an entry that it holds with the right kind of value, unchecked (0 or empty for the
    // others): for records made outside a level file.
    static ObstacleEntry entryOf(const nlohmann::json& source);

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
