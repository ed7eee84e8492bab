#pragma once

#include <cstdint>
#include <memory>

#include "game/core/physics/IStickable.h"
#include "game/core/physics/PhysicObject.h"

namespace zindo {

class AObstacle;
class Coin;

// A body that sticks to obstacles: it falls, is held by a wheel or a wall, is released with an impulsion
// that the next physics step turns into a change of speed, and touches coins.
//
// The obstacle it sits on and the one it must leave before colliding again are held weakly and cleared
// when that obstacle goes (obstacleGone), so no reference outlives its obstacle.
class StickablePhysicObject : public PhysicObject, public IStickable {
public:
    static constexpr std::int32_t STATE_FALLING = 0;
    static constexpr std::int32_t STATE_JUMPING = 1;
    static constexpr std::int32_t STATE_STICKED = 2;
    static constexpr std::int32_t STATE_INACTIVE = 3;

    StickablePhysicObject() = default;

    std::shared_ptr<StickablePhysicObject> sharedBody();

    // The obstacle becomes the stuck obstacle; the state becomes stuck.
    void stick(const std::shared_ptr<AObstacle>& obstacle) override;
    // The player's tap: the stuck obstacle's eject decides what follows; nothing when not stuck.
    void jump();
    // Releases the body (it must be stuck): jumping state, unstick, and the impulsion for the next step.
    virtual void setJumpImpulsion(const fw::Point& impulsion, bool free = false);
    // Takes the stored impulsion (jumping state only) and returns to the falling state.
    fw::Point getJumpImpulsion();
    // Without `free` the obstacle becomes the last collided one; the stuck obstacle is dropped.
    void unstick(const std::shared_ptr<AObstacle>& obstacle, bool free) override;
    virtual void collectCoin(const std::shared_ptr<Coin>& coin);
    virtual void attractCoin(const std::shared_ptr<Coin>& coin);
    // Forgets the last collided obstacle.
    void resetFallingState();
    void destroy() override;

    std::shared_ptr<AObstacle> getLastCollidedObject() const { return lastCollidedObject_.lock(); }
    std::shared_ptr<AObstacle> getStickedObstacle() const { return obstacle_.lock(); }
    bool hasLastCollidedObject() const { return !lastCollidedObject_.expired(); }
    std::int32_t getState() const { return state_; }
    void setState(std::int32_t state) { state_ = state; }
    std::int32_t getRadius() const { return radius_; }

    // Called when `obstacle` leaves the game: drops every reference to it. A body still sitting on it
    // falls from where it is.
    void obstacleGone(const AObstacle* obstacle);

protected:
    std::int32_t state_ = STATE_FALLING;
    std::int32_t radius_ = 0;
    std::weak_ptr<AObstacle> obstacle_;
    fw::Point jumpImpulsion_;
    std::weak_ptr<AObstacle> lastCollidedObject_;
};

}  // namespace zindo
