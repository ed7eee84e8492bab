#include "game/core/level/LevelGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/core/GameController.h"
#include "game/core/level/WallObstacleData.h"
#include "game/obstacle/AObstacle.h"
#include "game/obstacle/Coin.h"
#include "game/obstacle/wall/AWall.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/tutorial/TutorialManager.h"
#include "math/LineEquation.h"
#include "math/OrientedRectangle.h"
#include "platform/core/Int32.h"

namespace zindo {

namespace {

using Json = nlohmann::json;

[[noreturn]] void refuse(const std::string& message) {
    throw std::runtime_error("level file: " + message);
}

const Json& required(const Json& level, const char* key) {
    const auto it = level.find(key);
    if (it == level.end() || it->is_null()) {
        refuse(std::string("missing \"") + key + "\"");
    }
    return *it;
}

const Json& arrayOf(const Json& value, const char* key) {
    if (!value.is_array()) {
        refuse(std::string("\"") + key + "\" is not a list");
    }
    return value;
}

// A value as the file writes it, cut short when long.
std::string shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

// A bound, in its shortest form ("1", "1000", "1e+07").
std::string shown(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The checks of one entry: each answers the problem, naming the key and its value.
class EntryCheck {
public:
    explicit EntryCheck(const Json& entry) : entry_(entry) {}

    std::optional<std::string> number(const char* key, double min, double max, bool needed = true) const {
        const auto it = entry_.find(key);
        if (it == entry_.end() || it->is_null()) {
            if (needed) {
                return "\"" + std::string(key) + "\" is missing";
            }
            return std::nullopt;
        }
        if (!it->is_number()) {
            return "\"" + std::string(key) + "\" " + shown(*it) + " is not a number";
        }
        const double value = it->get<double>();
        if (!std::isfinite(value) || value < min || value > max) {
            return "\"" + std::string(key) + "\" " + (std::isfinite(value) ? shown(*it) : "(too large)") +
                   " is out of range (" + shown(min) + " to " + shown(max) + ")";
        }
        return std::nullopt;
    }

    std::optional<std::string> text(const char* key, bool needed) const {
        const auto it = entry_.find(key);
        if (it == entry_.end() || it->is_null()) {
            if (needed) {
                return "\"" + std::string(key) + "\" is missing";
            }
            return std::nullopt;
        }
        if (!it->is_string()) {
            return "\"" + std::string(key) + "\" " + shown(*it) + " is not a text";
        }
        return std::nullopt;
    }

private:
    const Json& entry_;
};

template <typename... Checks>
std::optional<std::string> firstProblem(Checks&&... checks) {
    std::optional<std::string> problem;
    ((problem ? void() : void(problem = std::forward<Checks>(checks))), ...);
    return problem;
}

double numberOr(const Json& entry, const char* key, double fallback = 0) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string textOr(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<double> optionalNumber(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it != entry.end() && it->is_number()) {
        return it->get<double>();
    }
    return std::nullopt;
}

// The 32-bit whole number of a mark such as "index" (0 when absent).
std::int32_t wholeOr(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? fw::toInt32(it->get<double>()) : 0;
}

}  // namespace

ObstacleEntry LevelGenerator::entryOf(const Json& source) {
    ObstacleEntry entry;
    if (!source.is_object()) {
        return entry;
    }
    entry.x = numberOr(source, "x");
    entry.y = numberOr(source, "y");
    entry.radius = numberOr(source, "radius");
    entry.frequency = numberOr(source, "frequency");
    entry.power = numberOr(source, "power");
    entry.angle = numberOr(source, "angle");
    entry.price = numberOr(source, "price");
    entry.type = textOr(source, "type");
    entry.image = textOr(source, "image");
    entry.name = textOr(source, "name");
    entry.warpID = optionalNumber(source, "warpID");
    entry.linkedWarpID = optionalNumber(source, "linkedWarpID");
    entry.xStart = numberOr(source, "xStart");
    entry.yStart = numberOr(source, "yStart");
    entry.xEnd = numberOr(source, "xEnd");
    entry.yEnd = numberOr(source, "yEnd");
    entry.thickness = numberOr(source, "thickness");
    entry.time = wholeOr(source, "time");
    entry.index = wholeOr(source, "index");
    // The partner a reader wrote into a record made elsewhere.
    if (const auto partner = source.find("linkedObstacleData");
        partner != source.end() && partner->is_object()) {
        entry.linkedObstacleData = ObstacleEntry::Partner{numberOr(*partner, "x"), numberOr(*partner, "y"),
                                                          textOr(*partner, "name")};
    }
    const auto diamond = source.find("isDiamond");
    entry.isDiamond = diamond != source.end() && diamond->is_boolean() && diamond->get<bool>();
    return entry;
}

std::optional<std::string> LevelGenerator::readWheelEntry(const Json& source, const WheelKinds& kinds,
                                                          ObstacleEntry& out) {
    if (!source.is_object()) {
        return "is not an object but " + shown(source);
    }
    const EntryCheck check(source);
    if (auto problem = check.text("type", true)) {
        return problem;
    }
    const std::string type = source["type"].get<std::string>();
    const WheelKind* kind = kinds.find(type);
    if (kind == nullptr) {
        return "\"type\" " + shown(source["type"]) + " is not a wheel type";
    }
    if (auto problem = firstProblem(check.number("x", -MAX_COORDINATE, MAX_COORDINATE),
                                    check.number("y", -MAX_COORDINATE, MAX_COORDINATE),
                                    check.number("radius", MIN_RADIUS, MAX_RADIUS),
                                    check.number("frequency", -MAX_FREQUENCY, MAX_FREQUENCY),
                                    check.number("power", -MAX_POWER, MAX_POWER, false),
                                    check.number("angle", -MAX_ANGLE, MAX_ANGLE, false),
                                    check.number("price", 0, std::numeric_limits<double>::max(), false),
                                    check.number("warpID", -MAX_COORDINATE, MAX_COORDINATE, false),
                                    check.number("linkedWarpID", -MAX_COORDINATE, MAX_COORDINATE, false),
                                    check.text("image", false), check.text("name", kind->namedCheckPoint))) {
        return problem;
    }
    if (kind->namedCheckPoint) {
        // Its price is read from the first character of its name.
        const std::string name = source["name"].get<std::string>();
        if (name.empty() || name[0] < '1' || name[0] > '9') {
            return "\"name\" " + shown(source["name"]) +
                   " does not begin with the digit of its segment (1 to 9)";
        }
    }
    ObstacleEntry entry = entryOf(source);
    if (kind->checkEntry != nullptr) {
        if (auto problem = kind->checkEntry(entry)) {
            return problem;
        }
    }
    out = std::move(entry);
    return std::nullopt;
}

std::optional<std::string> LevelGenerator::readWallEntry(const Json& source, ObstacleEntry& out) {
    if (!source.is_object()) {
        return "is not an object but " + shown(source);
    }
    const EntryCheck check(source);
    if (auto problem = firstProblem(check.number("xStart", -MAX_COORDINATE, MAX_COORDINATE),
                                    check.number("yStart", -MAX_COORDINATE, MAX_COORDINATE),
                                    check.number("xEnd", -MAX_COORDINATE, MAX_COORDINATE),
                                    check.number("yEnd", -MAX_COORDINATE, MAX_COORDINATE),
                                    check.number("thickness", 0, MAX_THICKNESS), check.text("type", true))) {
        return problem;
    }
    ObstacleEntry entry = entryOf(source);
    if (auto problem = AWall::checkEntry(entry)) {
        return problem;
    }
    out = std::move(entry);
    return std::nullopt;
}

std::optional<std::string> LevelGenerator::readCoinEntry(const Json& source, ObstacleEntry& out) {
    if (!source.is_object()) {
        return "is not an object but " + shown(source);
    }
    const EntryCheck check(source);
    if (auto problem = firstProblem(check.number("x", -MAX_COORDINATE, MAX_COORDINATE),
                                    check.number("y", -MAX_COORDINATE, MAX_COORDINATE))) {
        return problem;
    }
    out = entryOf(source);
    return std::nullopt;
}

std::optional<std::string> LevelGenerator::checkTutorials(const Json& list) {
    if (list.is_null()) {
        return std::nullopt;
    }
    if (!list.is_array()) {
        return "is not a list but " + shown(list);
    }
    for (const auto& name : list) {
        if (!name.is_string() || !TutorialManager::isKnown(name.get<std::string>())) {
            return shown(name) + " is not a tutorial";
        }
    }
    return std::nullopt;
}

void LevelGenerator::readWheels(const Json& list, const char* prefix, const WheelKinds& kinds,
                                ObstacleDataList& records) {
    std::map<std::int64_t, std::shared_ptr<ObstacleData>> warpById;
    std::vector<std::shared_ptr<ObstacleData>> warps;
    std::size_t index = 0;
    for (const auto& source : list) {
        const std::string name = prefix + std::to_string(index++);
        auto entry = std::make_shared<ObstacleEntry>();
        if (auto problem = readWheelEntry(source, kinds, *entry)) {
            refuse(name + ": " + *problem);
        }
        const double x = entry->x;
        const double y = entry->y;
        const double r = entry->radius;
        const std::string type = entry->type;
        auto record = std::make_shared<ObstacleData>(fw::Rectangle(x - r, y - r, 2 * r, 2 * r), type,
                                                     AObstacle::CATEGORY_WHEEL, entry);
        record->setName(name);
        if (kinds.isLinked(type)) {
            if (entry->warpID) {
                warpById[static_cast<std::int64_t>(*entry->warpID)] = record;
            }
            warps.push_back(record);
        }
        records.push_back(std::move(record));
    }
    for (const auto& warp : warps) {
        auto& entry = warp->getData();
        if (!entry.linkedWarpID) {
            continue;
        }
        const auto it = warpById.find(static_cast<std::int64_t>(*entry.linkedWarpID));
        if (it == warpById.end()) {
            continue;
        }
        // The partner's record, as much of it as its wheel reads: its centre and name.
        const auto& partner = it->second->getData();
        entry.linkedObstacleData = ObstacleEntry::Partner{partner.x, partner.y, it->second->getName()};
    }
}

void LevelGenerator::readWalls(const Json& list, ObstacleDataList& records) {
    std::size_t index = 0;
    for (const auto& source : list) {
        const std::string name = "wall_" + std::to_string(index++);
        auto entry = std::make_shared<ObstacleEntry>();
        if (auto problem = readWallEntry(source, *entry)) {
            refuse(name + ": " + *problem);
        }
        if (entry->xStart == entry->xEnd) {
            entry->xStart += 0.1;
        }
        if (entry->yStart == entry->yEnd) {
            entry->yStart += 0.1;
        }
        const fw::Point start(entry->xStart, entry->yStart);
        const fw::Point end(entry->xEnd, entry->yEnd);
        const LineEquation line = LineEquation::throughPoints(start, end);
        const OrientedRectangle body =
            OrientedRectangle::defineOrientedRectangleWithEquation(start, end, line, entry->thickness / 2);
        const std::string type = entry->type;
        auto record = std::make_shared<WallObstacleData>(body.getBounds(), body, type,
                                                         AObstacle::CATEGORY_WALL, std::move(entry));
        record->setName(name);
        record->setLineEquation(line);
        records.push_back(std::move(record));
    }
}

void LevelGenerator::readCoins(const Json& list, ObstacleDataList& records) {
    std::size_t index = 0;
    for (const auto& source : list) {
        const std::string name = "coin_" + std::to_string(++index);
        auto entry = std::make_shared<ObstacleEntry>();
        if (auto problem = readCoinEntry(source, *entry)) {
            refuse(name + ": " + *problem);
        }
        const double x = entry->x;
        const double y = entry->y;
        const double r = Coin::COIN_RADIUS;
        auto record = std::make_shared<ObstacleData>(fw::Rectangle(x - r, y - r, 2 * r, 2 * r), Coin::COIN,
                                                     AObstacle::CATEGORY_COIN, std::move(entry));
        record->setName(name);
        records.push_back(std::move(record));
    }
}

std::shared_ptr<LevelInfo> LevelGenerator::generateLevelInfo(const Json& levelJSON, const WheelKinds& kinds) {
    if (!levelJSON.is_object()) {
        refuse("not a JSON object");
    }
    const auto& hero = required(levelJSON, "hero");
    const auto& wheels = arrayOf(required(levelJSON, "wheelList"), "wheelList");
    const auto& walls = arrayOf(required(levelJSON, "wallList"), "wallList");
    const auto& coins = arrayOf(required(levelJSON, "coinList"), "coinList");
    if (!hero.is_object()) {
        refuse("hero: is not an object but " + shown(hero));
    }
    const EntryCheck heroCheck(hero);
    if (auto problem = firstProblem(heroCheck.number("x", -MAX_COORDINATE, MAX_COORDINATE),
                                    heroCheck.number("y", -MAX_COORDINATE, MAX_COORDINATE))) {
        refuse("hero: " + *problem);
    }
    const auto tutorialList = levelJSON.find("tutorial");
    if (tutorialList != levelJSON.end()) {
        if (auto problem = checkTutorials(*tutorialList)) {
            refuse("tutorial: " + *problem);
        }
    }

    ObstacleDataList records;
    readWheels(wheels, "wheel_", kinds, records);
    readWalls(walls, records);
    if (const auto end = levelJSON.find("end"); end != levelJSON.end() && !end->is_null()) {
        readWheels(Json::array({*end}), "end_", kinds, records);
    }
    if (const auto list = levelJSON.find("checkPointList"); list != levelJSON.end() && !list->is_null()) {
        readWheels(arrayOf(*list, "checkPointList"), "check_", kinds, records);
    }
    readCoins(coins, records);
    if (records.empty()) {
        refuse("no obstacle at all");
    }

    const fw::Point start(hero["x"].get<double>(), hero["y"].get<double>());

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
    const fw::Rectangle levelSpace(left, top, right - left, bottom - top);
    const fw::Rectangle partitionSize(0, 0, levelSpace.width / NUM_COLUMN, levelSpace.height / NUM_ROW);

    auto partition = std::make_shared<LevelPartition>(NUM_COLUMN, std::vector<LevelCell>(NUM_ROW));
    auto& pool = GameController::pointPool();
    std::vector<PointPool::PointPtr> cells;
    for (const auto& record : records) {
        getSpacialZoneCoordinatesForRectangle(record->getZone(), levelSpace, partitionSize, NUM_COLUMN,
                                              NUM_ROW, cells);
        for (auto& cell : cells) {
            const auto column = static_cast<std::int32_t>(cell->x);
            const auto row = static_cast<std::int32_t>(cell->y);
            (*partition)[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].push_back(record);
            record->addVisibilityZoneCoord(column, row);
            pool.recycle(std::move(cell));
        }
        cells.clear();
    }

    auto tutorials = std::make_shared<std::vector<std::string>>();
    if (tutorialList != levelJSON.end() && tutorialList->is_array()) {
        for (const auto& name : *tutorialList) {
            tutorials->push_back(name.get<std::string>());
        }
    }
    auto level = std::make_shared<LevelInfo>(levelSpace, std::move(partition), partitionSize, start,
                                             std::move(records), std::move(tutorials));
    level->setWheelKinds(kinds);
    return level;
}

std::vector<PointPool::PointPtr> LevelGenerator::getSpacialZoneCoordinatesForRectangle(
    const fw::Rectangle& zone, const fw::Rectangle& levelSpace, const fw::Rectangle& partitionSize,
    std::int32_t numColumn, std::int32_t numRow) {
    std::vector<PointPool::PointPtr> result;
    getSpacialZoneCoordinatesForRectangle(zone, levelSpace, partitionSize, numColumn, numRow, result);
    return result;
}

void LevelGenerator::getSpacialZoneCoordinatesForRectangle(const fw::Rectangle& zone,
                                                           const fw::Rectangle& levelSpace,
                                                           const fw::Rectangle& partitionSize,
                                                           std::int32_t numColumn, std::int32_t numRow,
                                                           std::vector<PointPool::PointPtr>& out) {
    // Truncation toward zero, kept within the 32-bit range; a cell size of 0 (a level of one point)
    // files everything under the first cell.
    auto cellIndex = [](double offset, double size) -> std::int64_t {
        if (!(size > 0)) {
            return 0;
        }
        const double value = offset / size;
        if (!(value == value)) {
            return 0;
        }
        return static_cast<std::int64_t>(std::clamp(value, -2147483648.0, 2147483647.0));
    };
    std::int64_t firstColumn = cellIndex(zone.left() - levelSpace.left(), partitionSize.width);
    std::int64_t lastColumn = cellIndex(zone.right() - levelSpace.left(), partitionSize.width);
    std::int64_t firstRow = cellIndex(zone.top() - levelSpace.top(), partitionSize.height);
    std::int64_t lastRow = cellIndex(zone.bottom() - levelSpace.top(), partitionSize.height);
    firstColumn = std::max<std::int64_t>(firstColumn, 0);
    firstRow = std::max<std::int64_t>(firstRow, 0);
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
