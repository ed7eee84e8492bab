#pragma once

#include "game/obstacle/wheel/BasicWheel.h"

namespace zindo {

// A wheel covered with spikes: any touch kills the hero. It has a face and an eye but no mouth.
class SpikeWheel : public BasicWheel {
public:
    SpikeWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void setBaseImage(const std::string& textureName) override;
    bool isSafeWheel() const override { return false; }
};

}  // namespace zindo
