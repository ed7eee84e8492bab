/*
 * Keeps a body's link to the obstacle holding it and moves it between the stuck, jumping and
 * falling states. A tap goes through jump to the obstacle's eject, which calls back
 * setJumpImpulsion, and the stored impulsion waits until getJumpImpulsion takes it. Both obstacle
 * links are weak, so they are locked before use.
 */
#include "game/core/physics/StickablePhysicObject.h"

#include <stdexcept>

#include "game/obstacle/AObstacle.h"
#include "game/obstacle/Coin.h"

namespace zindo {

std::shared_ptr<StickablePhysicObject> StickablePhysicObject::sharedBody() {
    return std::static_pointer_cast<StickablePhysicObject>(shared_from_this());
}

void StickablePhysicObject::stick(const std::shared_ptr<AObstacle>& obstacle) {
    obstacle_ = obstacle;
    state_ = STATE_STICKED;
}

void StickablePhysicObject::jump() {
    if (auto obstacle = obstacle_.lock()) {
        obstacle->eject(sharedBody(), false);
    }
}

// The state check comes first, so a refused call changes nothing. The obstacle is locked into the
// argument before unstick clears obstacle_, which lets it still be recorded as the last collided
// one.
void StickablePhysicObject::setJumpImpulsion(const fw::Point& impulsion, bool free) {
    if (state_ != STATE_STICKED) {
        throw std::logic_error("You can jump only when sticked to an object");
    }
    state_ = STATE_JUMPING;
    unstick(obstacle_.lock(), free);
    jumpImpulsion_ = impulsion;
}

fw::Point StickablePhysicObject::getJumpImpulsion() {
    if (state_ != STATE_JUMPING) {
        throw std::logic_error("No jump impulsion registered");
    }
    // Leaving the jumping state here makes the impulsion single use: a second call raises.
    state_ = STATE_FALLING;
    return jumpImpulsion_;
}

void StickablePhysicObject::unstick(const std::shared_ptr<AObstacle>& obstacle, bool free) {
    if (!free) {
        lastCollidedObject_ = obstacle;
    }
    obstacle_.reset();
}

void StickablePhysicObject::collectCoin(const std::shared_ptr<Coin>& coin) {
    coin->hit(sharedBody());
}

void StickablePhysicObject::attractCoin(const std::shared_ptr<Coin>& coin) {
    coin->follow(sharedBody());
}

void StickablePhysicObject::resetFallingState() {
    lastCollidedObject_.reset();
}

void StickablePhysicObject::destroy() {
    PhysicObject::destroy();
    obstacle_.reset();
    jumpImpulsion_ = {};
    lastCollidedObject_.reset();
}

void StickablePhysicObject::obstacleGone(const AObstacle* obstacle) {
    auto last = lastCollidedObject_.lock();
    if (!last || last.get() == obstacle) {
        lastCollidedObject_.reset();
    }
    auto stuck = obstacle_.lock();
    // A link that has already expired can't be compared with the pointer, so a stuck body with no
    // live obstacle is released too.
    if (stuck.get() == obstacle || (!stuck && state_ == STATE_STICKED)) {
        obstacle_.reset();
        if (state_ == STATE_STICKED) {
            state_ = STATE_FALLING;
        }
    }
}

}  // namespace zindo
