#include "game/core/physics/StickablePhysicObject.h"

#include <stdexcept>

#include "game/obstacle/AObstacle.h"
#include "game/obstacle/Coin.h"

namespace zindo {

std::shared_ptr<StickablePhysicObject> StickablePhysicObject::sharedBody() {
    return std::static_pointer_cast<StickablePhysicObject>(shared_from_this());
}

void StickablePhysicObject::stick(const std::shared_ptr<AObstacle>& obstacle) {
    _obstacle = obstacle;
    _state = STATE_STICKED;
}

void StickablePhysicObject::jump() {
    if (auto obstacle = _obstacle.lock()) {
        obstacle->eject(sharedBody(), false);
    }
}

void StickablePhysicObject::setJumpImpulsion(const fw::Point& impulsion, bool free) {
    if (_state != STATE_STICKED) {
        throw std::logic_error("You can jump only when sticked to an object");
    }
    _state = STATE_JUMPING;
    unstick(_obstacle.lock(), free);
    _jumpImpulsion = impulsion;
}

fw::Point StickablePhysicObject::getJumpImpulsion() {
    if (_state != STATE_JUMPING) {
        throw std::logic_error("No jump impulsion registered");
    }
    _state = STATE_FALLING;
    return _jumpImpulsion;
}

void StickablePhysicObject::unstick(const std::shared_ptr<AObstacle>& obstacle, bool free) {
    if (!free) {
        _lastCollidedObject = obstacle;
    }
    _obstacle.reset();
}

void StickablePhysicObject::collectCoin(const std::shared_ptr<Coin>& coin) {
    coin->hit(sharedBody());
}

void StickablePhysicObject::attractCoin(const std::shared_ptr<Coin>& coin) {
    coin->follow(sharedBody());
}

void StickablePhysicObject::resetFallingState() {
    _lastCollidedObject.reset();
}

void StickablePhysicObject::destroy() {
    PhysicObject::destroy();
    _obstacle.reset();
    _jumpImpulsion = {};
    _lastCollidedObject.reset();
}

void StickablePhysicObject::obstacleGone(const AObstacle* obstacle) {
    auto last = _lastCollidedObject.lock();
    if (!last || last.get() == obstacle) {
        _lastCollidedObject.reset();
    }
    auto stuck = _obstacle.lock();
    if (stuck.get() == obstacle || (!stuck && _state == STATE_STICKED)) {
        _obstacle.reset();
        if (_state == STATE_STICKED) {
            _state = STATE_FALLING;
        }
    }
}

}  // namespace zindo
