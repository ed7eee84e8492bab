#include "game/core/physics/PhysicEngine.h"

#include <algorithm>
#include <stdexcept>

#include "game/core/physics/StickablePhysicObject.h"
#include "game/obstacle/Coin.h"
#include "game/obstacle/wall/AWall.h"
#include "game/obstacle/wheel/AWheel.h"
#include "platform/core/Int32.h"
#include "utils/MathUtils.h"

namespace zindo {

namespace {

// A vector taken through the shared point pool keeps whole numbers only.
fw::Point whole(double x, double y) {
    return {static_cast<double>(fw::toInt32(x)), static_cast<double>(fw::toInt32(y))};
}

template <typename List, typename T>
bool contains(const List& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const auto& entry) { return entry.get() == item; });
}

}  // namespace

void PhysicEngine::init(const std::vector<Body>& physicsObjectList,
                        const std::vector<Obstacle>& obstacleList) {
    _stickablePhysicObjectList.insert(_stickablePhysicObjectList.end(), physicsObjectList.begin(),
                                      physicsObjectList.end());
    for (const auto& obstacle : obstacleList) {
        if (obstacle->getCategory() == AObstacle::CATEGORY_COIN) {
            _coinList.push_back(std::static_pointer_cast<Coin>(obstacle));
        } else {
            _obstacleList.push_back(obstacle);
        }
    }
}

void PhysicEngine::ticks(double time) {
    const std::size_t bodyCount = _stickablePhysicObjectList.size();
    for (std::size_t i = 0; i < bodyCount && i < _stickablePhysicObjectList.size(); ++i) {
        Body body = _stickablePhysicObjectList[i];
        stepBody(*body, time);
    }
    const std::size_t obstacleCount = _obstacleList.size();
    for (std::size_t i = 0; i < obstacleCount && i < _obstacleList.size(); ++i) {
        Obstacle obstacle = _obstacleList[i];
        obstacle->tick(time);
    }
}

void PhysicEngine::stepBody(StickablePhysicObject& body, double t) {
    switch (body.getState()) {
        case StickablePhysicObject::STATE_FALLING: {
            const double m = body.getMass();
            const fw::Point& v = body.getSpeed();
            const fw::Point gravity = whole(GRAVITY.x * m, GRAVITY.y * m);
            const fw::Point drag = whole(-v.x * AIR_RESISTANCE.x, -v.y * AIR_RESISTANCE.y);
            const fw::Point force = whole(gravity.x + drag.x, gravity.y + drag.y);
            const fw::Point a = getAccel(force, m);
            body.applyAccel(a, t);
            const fw::Point& speed = body.getSpeed();
            const fw::Point& p = body.getPosition();
            body.setPosition(
                fw::Point(p.x + speed.x * t + a.x * t * t / 2, p.y + speed.y * t + a.y * t * t / 2));
            searchCollisions(body);
            testCoins(body);
            break;
        }
        case StickablePhysicObject::STATE_JUMPING: {
            const fw::Point impulsion = body.getJumpImpulsion();
            const fw::Point a = getAccel(impulsion, body.getMass());
            body.applyAccel(a, 1);
            const fw::Point& speed = body.getSpeed();
            const fw::Point& p = body.getPosition();
            body.setPosition(
                fw::Point(p.x + speed.x * t + a.x * t * t / 2, p.y + speed.y * t + a.y * t * t / 2));
            testCoins(body);
            searchCollisions(body);
            break;
        }
        case StickablePhysicObject::STATE_STICKED: {
            auto obstacle = body.getStickedObstacle();
            const bool onWarp = obstacle && obstacle->getCategory() == AObstacle::CATEGORY_WHEEL &&
                                static_cast<const AWheel&>(*obstacle).isWarpWheel();
            if (!onWarp) {
                testCoins(body);
            }
            break;
        }
        default:
            break;
    }
}

void PhysicEngine::searchCollisions(StickablePhysicObject& body) {
    if (body.hasLastCollidedObject()) {
        auto last = body.getLastCollidedObject();
        if (last && last->getCategory() == AObstacle::CATEGORY_WHEEL &&
            touchesWheel(body, static_cast<const AWheel&>(*last))) {
            return;
        }
        body.resetFallingState();
    }
    collide(body);
}

bool PhysicEngine::collide(StickablePhysicObject& body) {
    for (std::size_t i = 0; i < _obstacleList.size(); ++i) {
        AObstacle& obstacle = *_obstacleList[i];
        const std::int32_t category = obstacle.getCategory();
        if (category == AObstacle::CATEGORY_WHEEL) {
            auto& wheel = static_cast<AWheel&>(obstacle);
            if (touchesWheel(body, wheel)) {
                Obstacle keep = _obstacleList[i];
                wheel.stick(body.sharedBody());
                return true;
            }
        } else if (category == AObstacle::CATEGORY_WALL) {
            Obstacle keep = _obstacleList[i];
            if (testWall(body, static_cast<AWall&>(obstacle))) {
                return true;
            }
        }
    }
    return false;
}

bool PhysicEngine::touchesWheel(const StickablePhysicObject& body, const AWheel& wheel) {
    return MathUtils::distance(body.getPosition(), wheel.getPosition()) <
           wheel.getRadius() + body.getRadius() - 5;
}

bool PhysicEngine::testWall(StickablePhysicObject& body, AWall& wall) {
    const fw::Point& p = body.getPosition();
    const fw::Point& q = body.getPreviousPosition();
    const bool inside = wall.getOrientedRectangle().isPointInside(p);
    if (!inside) {
        const fw::Point& s = wall.getStartPosition();
        const fw::Point& e = wall.getEndPosition();
        if (!MathUtils::doesSegmentIntersect(p.x, p.y, q.x, q.y, s.x, s.y, e.x, e.y)) {
            return false;
        }
    }
    const LineEquation& face = q.y > wall.getLineEquation().getYPosition(q.x) ? wall.getUpLineEquation()
                                                                              : wall.getDownLineEquation();
    wall.stickOnWall(body.sharedBody(), face);
    return true;
}

void PhysicEngine::testCoins(StickablePhysicObject& body) {
    if (_coinList.empty()) {
        return;
    }
    const fw::Point c = body.getPosition();
    const fw::Point q = body.getPreviousPosition();
    const double magnet = Coin::COIN_MAGNET_RADIUS;
    const double r = body.getRadius();
    const double magnetRing = magnet + r - 5;
    const double collectRing = Coin::COIN_RADIUS + r - 5;
    const bool hasMidpoint = MathUtils::distance(q, c) > 2 * magnet;
    const fw::Point midpoint((q.x + c.x) / 2, (q.y + c.y) / 2);

    std::size_t i = _coinList.size();
    while (i > 0) {
        --i;
        if (i >= _coinList.size()) {
            i = _coinList.size();
            continue;
        }
        std::shared_ptr<Coin> coin = _coinList[i];
        if (coin->hasTarget()) {
            continue;
        }
        double d = MathUtils::distance(c, coin->getPosition());
        if (d >= magnetRing) {
            if (!hasMidpoint) {
                continue;
            }
            d = MathUtils::distance(midpoint, coin->getPosition());
            if (d >= magnetRing) {
                continue;
            }
        }
        if (d < collectRing) {
            body.collectCoin(coin);
        } else {
            body.attractCoin(coin);
        }
        // Listeners of the pickup may have changed the list: remove the coin by identity.
        auto it = std::find(_coinList.begin(), _coinList.end(), coin);
        if (it != _coinList.end()) {
            _coinList.erase(it);
        }
        i = std::min(i, _coinList.size());
    }
}

void PhysicEngine::addPhysicsObject(const Body& stickablePhysicObject) {
    if (contains(_stickablePhysicObjectList, stickablePhysicObject.get())) {
        throw std::logic_error("Trying to add a physic object already existing");
    }
    _stickablePhysicObjectList.push_back(stickablePhysicObject);
}

void PhysicEngine::removePhysicsObject(const Body& object) {
    auto it = std::find(_stickablePhysicObjectList.begin(), _stickablePhysicObjectList.end(), object);
    if (it == _stickablePhysicObjectList.end()) {
        throw std::logic_error("Trying to remove an unknow object from physic engine");
    }
    _stickablePhysicObjectList.erase(it);
}

void PhysicEngine::addObstacle(const Obstacle& obstacle) {
    if (contains(_coinList, obstacle.get()) || contains(_obstacleList, obstacle.get())) {
        throw std::logic_error("Trying to add an obstacle already existing");
    }
    if (obstacle->getCategory() == AObstacle::CATEGORY_COIN) {
        _coinList.push_back(std::static_pointer_cast<Coin>(obstacle));
    } else {
        _obstacleList.push_back(obstacle);
    }
}

bool PhysicEngine::removeFromLists(const Obstacle& obstacle) {
    if (obstacle->getCategory() == AObstacle::CATEGORY_COIN) {
        auto it = std::find_if(_coinList.begin(), _coinList.end(),
                               [&obstacle](const auto& coin) { return coin.get() == obstacle.get(); });
        if (it != _coinList.end()) {
            _coinList.erase(it);
            return true;
        }
        return false;
    }
    auto it = std::find(_obstacleList.begin(), _obstacleList.end(), obstacle);
    if (it != _obstacleList.end()) {
        _obstacleList.erase(it);
        return true;
    }
    return false;
}

void PhysicEngine::removeObstacle(const Obstacle& obstacle) {
    if (!removeFromLists(obstacle)) {
        throw std::logic_error("Trying to remove an obstacle not present in the obstacleList");
    }
    forgetObstacle(obstacle.get());
}

void PhysicEngine::destroyObstacle(const Obstacle& obstacle) {
    if (removeFromLists(obstacle)) {
        forgetObstacle(obstacle.get());
    }
}

void PhysicEngine::forgetObstacle(const AObstacle* obstacle) {
    // A body must not keep, as the obstacle to leave before colliding again, one that left the engine.
    for (const auto& body : _stickablePhysicObjectList) {
        auto last = body->getLastCollidedObject();
        if (last.get() == obstacle) {
            body->resetFallingState();
        }
    }
}

void PhysicEngine::clean() {
    _stickablePhysicObjectList.clear();
    _obstacleList.clear();
    _coinList.clear();
}

void PhysicEngine::destroy() {
    clean();
    _stickablePhysicObjectList.shrink_to_fit();
    _obstacleList.shrink_to_fit();
    _coinList.shrink_to_fit();
}

fw::Point PhysicEngine::getAccel(const fw::Point& force, double mass) {
    return {force.x / mass, force.y / mass};
}

}  // namespace zindo
