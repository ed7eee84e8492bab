#pragma once

#include "game/obstacle/wheel/APowerWheel.h"

namespace zindo {

// The bomb: lit by the first touch, it burns for as long as its burn clip plays, then explodes, throws
// whoever is on it with 450 and removes itself from the level (the bubbling "obstacleDestroyed").
class BombWheel : public APowerWheel {
public:
    static constexpr std::int32_t STATE_IDLE = 0;
    static constexpr std::int32_t STATE_BURNING = 1;
    static constexpr std::int32_t STATE_EXPLOSING = 2;
    static constexpr double BURN_FPS = 6;

    BombWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void setBaseImage(const std::string& textureName) override;
    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void destroy() override;
    const std::shared_ptr<IGameClip>& getExplosionAnimation() const { return explosionAnimation_; }
    std::int32_t getState() const { return state_; }
    std::int32_t getFireSoundID() const { return fireSoundID_; }
    // How long the fuse burns: the burn clip's frame count at 6 frames per second (0 before it is lit).
    double getFuseTime() const;

private:
    void light();
    void explode();
    void stopFire();

    std::int32_t state_ = STATE_IDLE;
    std::shared_ptr<IGameClip> fireAnimation_;
    std::shared_ptr<IGameClip> explosionAnimation_;
    std::int32_t fireSoundID_ = -1;
};

}  // namespace zindo
