#pragma once

#include "game/obstacle/wheel/APowerWheel.h"

namespace zindo {

// The power wheel: a jump with the level's bonus, a looping clip while the hero is on it and a spring
// after the jump.
class JumpWheel : public APowerWheel {
public:
    JumpWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void setBaseImage(const std::string& textureName) override;
    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    void destroy() override;
    bool isSafeWheel() const override { return true; }
    bool isSpringPlaying() const { return springPlaying_; }
    bool isStickClipPlaying() const { return baseClip_ != nullptr && !springPlaying_; }

private:
    void onSpringComplete();
    bool springPlaying_ = false;
};

}  // namespace zindo
