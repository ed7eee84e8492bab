/*
 * Holds what a level record does beyond plain access: building, copying, filing under grid cells
 * and ordering by zone edge. Copies own their zone but share the entry and the cell list.
 */
#include "game/core/level/ObstacleData.h"

namespace zindo {

namespace {
// Gives 0 when neither value is smaller, which includes a comparison with NaN.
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

// A null entry is replaced by a blank one, since getData dereferences it unchecked.
ObstacleData::ObstacleData(const fw::Rectangle& zone, std::string type, std::int32_t category,
                           Entry objectData)
    : zone_(zone),
      type_(std::move(type)),
      category_(category),
      objectData_(objectData ? std::move(objectData) : std::make_shared<ObstacleEntry>()),
      visibilityZoneCoordList_(std::make_shared<std::vector<fw::Point>>()) {}

// The list is shared with copies, so a cell added through one record appears in them all.
void ObstacleData::addVisibilityZoneCoord(std::int32_t column, std::int32_t row) {
    visibilityZoneCoordList_->emplace_back(column, row);
}

// The examined step is not carried over, so a copy starts at 0.
std::shared_ptr<ObstacleData> ObstacleData::copy() const {
    auto result = std::make_shared<ObstacleData>(zone_, type_, category_, objectData_);
    result->name_ = name_;
    result->visibilityZoneCoordList_ = visibilityZoneCoordList_;
    return result;
}

int ObstacleData::compareObstacleOnLeft(const ObstacleData& a, const ObstacleData& b) {
    return compare(a.zone_.left(), b.zone_.left());
}
int ObstacleData::compareObstacleOnRight(const ObstacleData& a, const ObstacleData& b) {
    return compare(a.zone_.right(), b.zone_.right());
}
int ObstacleData::compareObstacleOnTop(const ObstacleData& a, const ObstacleData& b) {
    return compare(a.zone_.top(), b.zone_.top());
}
int ObstacleData::compareObstacleOnBottom(const ObstacleData& a, const ObstacleData& b) {
    return compare(a.zone_.bottom(), b.zone_.bottom());
}

}  // namespace zindo
