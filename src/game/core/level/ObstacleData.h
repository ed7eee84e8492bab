#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/level/ObstacleEntry.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace zindo {

// The level record of one obstacle: its zone in level units, its type and category, its name, the grid
// cells it is filed in, and its entry as the reader read it. The entry is shared, never copied: marks
// written into it at run time (isDiamond, index, time) are seen through every copy of the record.
class ObstacleData {
public:
    using Entry = std::shared_ptr<ObstacleEntry>;
    using CellList = std::shared_ptr<std::vector<fw::Point>>;

    ObstacleData(const fw::Rectangle& zone, std::string type, std::int32_t category, Entry objectData);
    virtual ~ObstacleData() = default;

    const fw::Rectangle& getZone() const { return zone_; }
    const std::string& getType() const { return type_; }
    std::int32_t getCategory() const { return category_; }
    // The entry of the level file.
    ObstacleEntry& getData() const { return *objectData_; }
    const Entry& getDataHandle() const { return objectData_; }
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Replaces the zone by a copy of `zone` (a lit bomb widens its own record to its blast).
    void changeVisibiltyZone(const fw::Rectangle& zone) { zone_ = zone; }

    const CellList& getVisibilityZoneCoordList() const { return visibilityZoneCoordList_; }
    void setVisitibilityZoneCoordList(CellList list) { visibilityZoneCoordList_ = std::move(list); }
    void addVisibilityZoneCoord(std::int32_t column, std::int32_t row);

    // Marks the record as examined by the scene's streaming step number `step`; false when that step
    // already examined it (a record filed in several cells of one step is looked at once).
    bool markExamined(std::uint64_t step) {
        if (examinedStep_ == step) {
            return false;
        }
        examinedStep_ = step;
        return true;
    }

    // A new record with a copy of the zone and the same type, category, entry, name and cell list.
    virtual std::shared_ptr<ObstacleData> copy() const;

    // Orderings of two records by one edge of their zones: -1, 1 or 0.
    static int compareObstacleOnLeft(const ObstacleData& a, const ObstacleData& b);
    static int compareObstacleOnRight(const ObstacleData& a, const ObstacleData& b);
    static int compareObstacleOnTop(const ObstacleData& a, const ObstacleData& b);
    static int compareObstacleOnBottom(const ObstacleData& a, const ObstacleData& b);

private:
    fw::Rectangle zone_;
    std::string type_;
    std::int32_t category_;
    Entry objectData_;
    std::string name_;
    CellList visibilityZoneCoordList_;
    std::uint64_t examinedStep_ = 0;
};

}  // namespace zindo
