#include "game/core/level/ObstacleData.h"

namespace zindo {

namespace {
int compare(double a, double b) {
    if (a < b) {
        return -1;
    }
    if (a > b) {
        return 1;
    }
    return 0;
}
}  // namespace

ObstacleData::ObstacleData(const fw::Rectangle& zone, std::string type, std::int32_t category,
                           Entry objectData)
    : _zone(zone),
      _type(std::move(type)),
      _category(category),
      _objectData(objectData ? std::move(objectData)
                             : std::make_shared<nlohmann::json>(nlohmann::json::object())),
      _visibilityZoneCoordList(std::make_shared<std::vector<fw::Point>>()) {}

void ObstacleData::addVisibilityZoneCoord(std::int32_t column, std::int32_t row) {
    _visibilityZoneCoordList->emplace_back(column, row);
}

std::shared_ptr<ObstacleData> ObstacleData::copy() const {
    auto result = std::make_shared<ObstacleData>(_zone, _type, _category, _objectData);
    result->_name = _name;
    result->_visibilityZoneCoordList = _visibilityZoneCoordList;
    return result;
}

int ObstacleData::compareObstacleOnLeft(const ObstacleData& a, const ObstacleData& b) {
    return compare(a._zone.left(), b._zone.left());
}
int ObstacleData::compareObstacleOnRight(const ObstacleData& a, const ObstacleData& b) {
    return compare(a._zone.right(), b._zone.right());
}
int ObstacleData::compareObstacleOnTop(const ObstacleData& a, const ObstacleData& b) {
    return compare(a._zone.top(), b._zone.top());
}
int ObstacleData::compareObstacleOnBottom(const ObstacleData& a, const ObstacleData& b) {
    return compare(a._zone.bottom(), b._zone.bottom());
}

double ObstacleData::number(const char* key, double fallback) const {
    const auto it = _objectData->find(key);
    if (it == _objectData->end() || !it->is_number()) {
        return fallback;
    }
    return it->get<double>();
}

std::string ObstacleData::text(const char* key) const {
    const auto it = _objectData->find(key);
    if (it == _objectData->end() || !it->is_string()) {
        return {};
    }
    return it->get<std::string>();
}

}  // namespace zindo
