/*
 * Turns a level's JSON into a LevelInfo: a record for each obstacle, the rectangle enclosing them
 * and a grid that files each record under the cells its zone touches. `generateLevelInfo` checks
 * the mandatory parts and lets the readers append to one shared list. It measures that list only
 * when the last reader is done, because the cell size depends on the full extent. Missing
 * mandatory data throws a std::runtime_error naming the key or entry.
 */
#include "game/core/level/LevelGenerator.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

#include "game/core/GameController.h"
#include "game/core/level/WallObstacleData.h"
#include "game/obstacle/AObstacle.h"
#include "game/obstacle/Coin.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/tutorial/TutorialManager.h"
#include "math/LineEquation.h"
#include "math/OrientedRectangle.h"

namespace zindo {

namespace {

// An explicit null counts as missing. The result refers into `level`, so it is valid only as long
// as that object.
const nlohmann::json& required(const nlohmann::json& level, const char* key) {
    const auto it = level.find(key);
    if (it == level.end() || it->is_null()) {
        throw std::runtime_error(std::string("level file: missing \"") + key + "\"");
    }
    return *it;
}

double numberOf(const nlohmann::json& entry, const char* key, const std::string& where) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) {
        throw std::runtime_error("level file: " + where + " has no number \"" + key + "\"");
    }
    return it->get<double>();
}

// For optional texts: an absent key or a value of another type gives an empty string instead of an
// error.
std::string textOf(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const nlohmann::json& arrayOf(const nlohmann::json& value, const char* key) {
    if (!value.is_array()) {
        throw std::runtime_error(std::string("level file: \"") + key + "\" is not a list");
    }
    return value;
}

}  // namespace

void LevelGenerator::readWheels(const nlohmann::json& list, const char* prefix, const WheelKinds& kinds,
                                ObstacleDataList& records) {
    // Local to one call, so a warp finds its partner only within the same list. When two warps
    // share an id, the later one replaces the earlier.
    std::map<std::int64_t, std::shared_ptr<ObstacleData>> warpById;
    std::vector<std::shared_ptr<ObstacleData>> warps;
    std::size_t index = 0;
    for (const auto& source : list) {
        const std::string name = prefix + std::to_string(index++);
        if (!source.is_object()) {
            throw std::runtime_error("level file: " + name + " is not an object");
        }
        // A copy, so the link data added below stays out of the caller's JSON.
        auto entry = std::make_shared<nlohmann::json>(source);
        const double x = numberOf(*entry, "x", name);
        const double y = numberOf(*entry, "y", name);
        const double r = numberOf(*entry, "radius", name);
        const std::string type = textOf(*entry, "type");
        // The zone is the square around the circle: x 100, y 50 and radius 20 give left 80, top 30
        // and a side of 40.
        auto record = std::make_shared<ObstacleData>(fw::Rectangle(x - r, y - r, 2 * r, 2 * r), type,
                                                     AObstacle::CATEGORY_WHEEL, entry);
        record->setName(name);
        if (kinds.isLinked(type)) {
            const auto id = entry->find("warpID");
            if (id != entry->end() && id->is_number()) {
                warpById[id->get<std::int64_t>()] = record;
            }
            warps.push_back(record);
        }
        records.push_back(std::move(record));
    }
    // A second pass, because a warp may name a partner that comes later in the list. A warp
    // without a numeric link, or with an id nobody has, keeps its record but gets no partner data.
    for (const auto& warp : warps) {
        auto& entry = warp->getData();
        const auto linked = entry.find("linkedWarpID");
        if (linked == entry.end() || !linked->is_number()) {
            continue;
        }
        const auto it = warpById.find(linked->get<std::int64_t>());
        if (it == warpById.end()) {
            continue;
        }
        // The partner's record, as much of it as its wheel reads: its centre and name.
        const auto& partner = it->second->getData();
        entry["linkedObstacleData"] = {
            {"x", partner["x"]}, {"y", partner["y"]}, {"name", it->second->getName()}};
    }
}

void LevelGenerator::readWalls(const nlohmann::json& list, ObstacleDataList& records) {
    std::size_t index = 0;
    for (const auto& source : list) {
        const std::string name = "wall_" + std::to_string(index++);
        if (!source.is_object()) {
            throw std::runtime_error("level file: " + name + " is not an object");
        }
        auto entry = std::make_shared<nlohmann::json>(source);
        double xStart = numberOf(*entry, "xStart", name);
        double yStart = numberOf(*entry, "yStart", name);
        const double xEnd = numberOf(*entry, "xEnd", name);
        const double yEnd = numberOf(*entry, "yEnd", name);
        const double thickness = numberOf(*entry, "thickness", name);
        // Equal coordinates are nudged by 0.1 to keep the wall's line from being exactly vertical
        // or horizontal: xStart 200 with xEnd 200 becomes 200.1. The new value is also written to
        // the entry, so that the record's data and its geometry agree.
        if (xStart == xEnd) {
            xStart += 0.1;
            (*entry)["xStart"] = xStart;
        }
        if (yStart == yEnd) {
            yStart += 0.1;
            (*entry)["yStart"] = yStart;
        }
        const fw::Point start(xStart, yStart);
        const fw::Point end(xEnd, yEnd);
        const LineEquation line = LineEquation::throughPoints(start, end);
        const OrientedRectangle body =
            OrientedRectangle::defineOrientedRectangleWithEquation(start, end, line, thickness / 2);
        // The zone is the upright bounds of the turned body, so a slanted wall can be filed under
        // cells that its body itself does not touch.
        auto record = std::make_shared<WallObstacleData>(body.getBounds(), body, textOf(*entry, "type"),
                                                         AObstacle::CATEGORY_WALL, entry);
        record->setName(name);
        record->setLineEquation(line);
        records.push_back(std::move(record));
    }
}

void LevelGenerator::readCoins(const nlohmann::json& list, ObstacleDataList& records) {
    std::size_t index = 0;
    for (const auto& source : list) {
        // Coins count from 1, unlike wheels and walls, which count from 0: the first is coin_1.
        const std::string name = "coin_" + std::to_string(++index);
        if (!source.is_object()) {
            throw std::runtime_error("level file: " + name + " is not an object");
        }
        auto entry = std::make_shared<nlohmann::json>(source);
        const double x = numberOf(*entry, "x", name);
        const double y = numberOf(*entry, "y", name);
        const double r = Coin::COIN_RADIUS;
        // Type and radius come from Coin, so a "type" or "radius" in the entry has no effect on
        // the record or its zone.
        auto record = std::make_shared<ObstacleData>(fw::Rectangle(x - r, y - r, 2 * r, 2 * r), Coin::COIN,
                                                     AObstacle::CATEGORY_COIN, entry);
        record->setName(name);
        records.push_back(std::move(record));
    }
}

std::shared_ptr<LevelInfo> LevelGenerator::generateLevelInfo(const nlohmann::json& levelJSON,
                                                             const WheelKinds& kinds) {
    if (!levelJSON.is_object()) {
        throw std::runtime_error("level file: not a JSON object");
    }
    const auto& hero = required(levelJSON, "hero");
    const auto& wheels = arrayOf(required(levelJSON, "wheelList"), "wheelList");
    const auto& walls = arrayOf(required(levelJSON, "wallList"), "wallList");
    const auto& coins = arrayOf(required(levelJSON, "coinList"), "coinList");

    // The order of the reader calls is the order of the records, and so also their order inside
    // each grid cell.
    ObstacleDataList records;
    readWheels(wheels, "wheel_", kinds, records);
    readWalls(walls, records);
    // The single end object is wrapped in a list to pass through the wheel reader, which names it
    // end_0.
    if (const auto end = levelJSON.find("end"); end != levelJSON.end() && !end->is_null()) {
        readWheels(nlohmann::json::array({*end}), "end_", kinds, records);
    }
    if (const auto list = levelJSON.find("checkPointList"); list != levelJSON.end() && !list->is_null()) {
        readWheels(arrayOf(*list, "checkPointList"), "check_", kinds, records);
    }
    readCoins(coins, records);
    // Without records the bounds below would stay infinite and no grid could be laid out.
    if (records.empty()) {
        throw std::runtime_error("level file: no obstacle at all");
    }

    const fw::Point start(numberOf(hero, "x", "hero"), numberOf(hero, "y", "hero"));

    // Starting from the opposite infinities lets the first record set all four edges.
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    for (const auto& record : records) {
        const auto& zone = record->getZone();
        left = std::min(left, zone.left());
        top = std::min(top, zone.top());
        right = std::max(right, zone.right());
        bottom = std::max(bottom, zone.bottom());
    }
    // Only obstacle zones count here; the hero's start does not widen the space.
    const fw::Rectangle levelSpace(left, top, right - left, bottom - top);
    const fw::Rectangle partitionSize(0, 0, levelSpace.width / NUM_COLUMN, levelSpace.height / NUM_ROW);

    auto partition = std::make_shared<LevelPartition>(NUM_COLUMN, std::vector<LevelCell>(NUM_ROW));
    auto& pool = GameController::pointPool();
    std::vector<PointPool::PointPtr> cells;
    // A record is shared by each cell it touches and also keeps their coordinates itself. With
    // cells 100 wide, a zone from 80 to 120 past the left edge goes into columns 0 and 1.
    for (const auto& record : records) {
        getSpacialZoneCoordinatesForRectangle(record->getZone(), levelSpace, partitionSize, NUM_COLUMN,
                                              NUM_ROW, cells);
        for (auto& cell : cells) {
            const auto column = static_cast<std::int32_t>(cell->x);
            const auto row = static_cast<std::int32_t>(cell->y);
            (*partition)[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].push_back(record);
            record->addVisibilityZoneCoord(column, row);
            // The points go back to the pool at once, and the list is emptied so that the next
            // record does not meet them again.
            pool.recycle(std::move(cell));
        }
        cells.clear();
    }

    auto tutorials = std::make_shared<std::vector<std::string>>();
    // Tutorials are optional: a value that is not a list is ignored, and so are entries that are
    // not strings.
    if (const auto list = levelJSON.find("tutorial"); list != levelJSON.end() && list->is_array()) {
        for (const auto& name : *list) {
            if (name.is_string()) {
                // Refused here, where the caller can name the file, rather than when the run starts.
                if (!TutorialManager::isKnown(name.get<std::string>())) {
                    throw std::runtime_error("level file: unknown tutorial \"" + name.get<std::string>() +
                                             "\"");
                }
                tutorials->push_back(name.get<std::string>());
            }
        }
    }
    auto level = std::make_shared<LevelInfo>(levelSpace, std::move(partition), partitionSize, start,
                                             std::move(records), std::move(tutorials));
    level->setWheelKinds(kinds);
    return level;
}

// Convenience form that returns a new list; the other overload lets a caller reuse one across
// calls.
std::vector<PointPool::PointPtr> LevelGenerator::getSpacialZoneCoordinatesForRectangle(
    const fw::Rectangle& zone, const fw::Rectangle& levelSpace, const fw::Rectangle& partitionSize,
    std::int32_t numColumn, std::int32_t numRow) {
    std::vector<PointPool::PointPtr> result;
    getSpacialZoneCoordinatesForRectangle(zone, levelSpace, partitionSize, numColumn, numRow, result);
    return result;
}

// Appends to `out` without clearing it, column by column. The points come from the shared pool, to
// which the caller can recycle them after use.
void LevelGenerator::getSpacialZoneCoordinatesForRectangle(const fw::Rectangle& zone,
                                                           const fw::Rectangle& levelSpace,
                                                           const fw::Rectangle& partitionSize,
                                                           std::int32_t numColumn, std::int32_t numRow,
                                                           std::vector<PointPool::PointPtr>& out) {
    // Truncation toward zero, kept within the 32-bit range; a cell size of 0 (a level of one point)
    // files everything under the first cell.
    auto cellIndex = [](double offset, double size) -> std::int64_t {
        // Written as a negation so that a NaN size also ends here.
        if (!(size > 0)) {
            return 0;
        }
        const double value = offset / size;
        if (!(value == value)) {
            return 0;
        }
        // Clamped before the cast, since converting a double outside the integer's range is
        // undefined behaviour.
        return static_cast<std::int64_t>(std::clamp(value, -2147483648.0, 2147483647.0));
    };
    std::int64_t firstColumn = cellIndex(zone.left() - levelSpace.left(), partitionSize.width);
    std::int64_t lastColumn = cellIndex(zone.right() - levelSpace.left(), partitionSize.width);
    std::int64_t firstRow = cellIndex(zone.top() - levelSpace.top(), partitionSize.height);
    std::int64_t lastRow = cellIndex(zone.bottom() - levelSpace.top(), partitionSize.height);
    // The first index is limited only from below and the last only from above, so a zone off the
    // grid gives an empty range. With cells of 100, offsets -250 to -150 give -2 and -1, then 0
    // and -1: no cell. Offsets -80 to -20 both truncate to 0 and still land in the first column.
    firstColumn = std::max<std::int64_t>(firstColumn, 0);
    firstRow = std::max<std::int64_t>(firstRow, 0);
    // A zone ending exactly on the far edge computes one index too many: with 10 columns of 100,
    // an offset of 1000 gives 10, which is pulled back to 9.
    if (lastColumn >= numColumn) {
        lastColumn = numColumn - 1;
    }
    if (lastRow >= numRow) {
        lastRow = numRow - 1;
    }
    auto& pool = GameController::pointPool();
    for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
            out.push_back(pool.getNew(static_cast<double>(column), static_cast<double>(row)));
        }
    }
}

}  // namespace zindo
