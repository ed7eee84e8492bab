/*
 * Adds a wall's line equation and oriented rectangle to the level record, and keeps both when the
 * record is copied for a run.
 */
#include "game/core/level/WallObstacleData.h"

namespace zindo {

WallObstacleData::WallObstacleData(const fw::Rectangle& zone, const OrientedRectangle& orientedRectangle,
                                   std::string type, std::int32_t category, Entry objectData)
    : ObstacleData(zone, std::move(type), category, std::move(objectData)),
      lineEquation_(std::make_shared<LineEquation>()),
      orientedRectangle_(orientedRectangle) {}

// Points to a new equation instead of changing the old one, so copies made earlier keep theirs.
void WallObstacleData::setLineEquation(const LineEquation& lineEquation) {
    lineEquation_ = std::make_shared<LineEquation>(lineEquation);
}

// Overridden because the grid copy calls it through the base type, whose own version would drop
// the wall's geometry.
std::shared_ptr<ObstacleData> WallObstacleData::copy() const {
    auto result = std::make_shared<WallObstacleData>(getZone(), orientedRectangle_.clone(), getType(),
                                                     getCategory(), getDataHandle());
    result->setName(getName());
    result->setVisitibilityZoneCoordList(getVisibilityZoneCoordList());
    result->lineEquation_ = lineEquation_;
    return result;
}

}  // namespace zindo
