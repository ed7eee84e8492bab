#pragma once

#include "game/obstacle/wheel/AWheel.h"

namespace zindo {

// A wheel that throws harder (the base of the jump, eject, bumper and bomb wheels): the plain impulsion of
// 200 plus the record's "power" (fraction cut off, 0 when absent).
class APowerWheel : public AWheel {
public:
    APowerWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    double getJumpImpulsionValue() const override { return JUMP_IMPULSION + bonusImpulsion_; }
    std::int32_t getBonusImpulsion() const { return bonusImpulsion_; }

protected:
    std::int32_t bonusImpulsion_ = 0;
};

}  // namespace zindo
