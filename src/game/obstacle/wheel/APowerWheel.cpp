/*
 * Reads the record's power once, at construction; 50.9 adds 50 to the throw.
 */
#include "game/obstacle/wheel/APowerWheel.h"

#include "platform/core/Int32.h"

namespace zindo {

APowerWheel::APowerWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    bonusImpulsion_ = fw::toInt32(obstacleData_->getData().power);
}

}  // namespace zindo
