/*
 * Builds a wheel whose bonus impulsion is the record's "power" number, converted to a 32-bit
 * integer.
 */
#include "game/obstacle/wheel/PowerWheel.h"

#include "platform/core/Int32.h"

namespace zindo {

PowerWheel::PowerWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    _bonusImpulsion = fw::toInt32(_obstacleData->number("power"));
}

}  // namespace zindo
