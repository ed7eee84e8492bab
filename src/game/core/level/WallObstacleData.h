#pragma once

#include <memory>

#include "game/core/level/ObstacleData.h"
#include "math/LineEquation.h"
#include "math/OrientedRectangle.h"

namespace zindo {

// The record of a wall: besides the zone, the wall's centre line and its body (the oriented rectangle of
// its length and thickness). The line is shared by copies; the body is copied.
class WallObstacleData : public ObstacleData {
public:
    WallObstacleData(const fw::Rectangle& zone, const OrientedRectangle& orientedRectangle, std::string type,
                     std::int32_t category, Entry objectData);

    const LineEquation& getLineEquation() const { return *lineEquation_; }
    void setLineEquation(const LineEquation& lineEquation);
    const OrientedRectangle& getOrientedRectangle() const { return orientedRectangle_; }

    std::shared_ptr<ObstacleData> copy() const override;

private:
    std::shared_ptr<LineEquation> lineEquation_;
    OrientedRectangle orientedRectangle_;
};

}  // namespace zindo
