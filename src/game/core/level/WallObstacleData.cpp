#include "game/core/level/WallObstacleData.h"

namespace zindo {

WallObstacleData::WallObstacleData(const fw::Rectangle& zone, const OrientedRectangle& orientedRectangle,
                                   std::string type, std::int32_t category, Entry objectData)
    : ObstacleData(zone, std::move(type), category, std::move(objectData)),
      _lineEquation(std::make_shared<LineEquation>()),
      _orientedRectangle(orientedRectangle) {}

void WallObstacleData::setLineEquation(const LineEquation& lineEquation) {
    _lineEquation = std::make_shared<LineEquation>(lineEquation);
}

std::shared_ptr<ObstacleData> WallObstacleData::copy() const {
    auto result = std::make_shared<WallObstacleData>(getZone(), _orientedRectangle.clone(), getType(),
                                                     getCategory(), getDataHandle());
    result->setName(getName());
    result->setVisitibilityZoneCoordList(getVisibilityZoneCoordList());
    result->_lineEquation = _lineEquation;
    return result;
}

}  // namespace zindo
