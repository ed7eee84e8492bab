/*
 * Advances bodies and then obstacles by one step. A falling body takes gravity and drag, a jumping
 * one its impulsion, and a stuck one is only tested against coins. Moving a body shifts its old
 * position into the previous one, and the wall and coin tests use both points to cover the
 * distance crossed. Contacts call into bodies and obstacles and may change the lists during a
 * walk, so the loops go by index and hold a shared pointer to the item in hand.
 */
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
    // Gravity on a mass of 0.3 is 270.24 and becomes 270, so the body accelerates by 900, not
    // 900.8. Drag along x vanishes below a speed of 2, since half of it truncates to 0.
    return {static_cast<double>(fw::toInt32(x)), static_cast<double>(fw::toInt32(y))};
}

template <typename List, typename T>
bool contains(const List& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const auto& entry) { return entry.get() == item; });
}

}  // namespace

// Adds to what the lists already hold, without looking for duplicates. The category alone decides
// both list and cast, so an obstacle of CATEGORY_COIN must be a Coin.
void PhysicEngine::init(const std::vector<Body>& physicsObjectList,
                        const std::vector<Obstacle>& obstacleList) {
    stickablePhysicObjectList_.insert(stickablePhysicObjectList_.end(), physicsObjectList.begin(),
                                      physicsObjectList.end());
    for (const auto& obstacle : obstacleList) {
        if (obstacle->getCategory() == AObstacle::CATEGORY_COIN) {
            coinList_.push_back(std::static_pointer_cast<Coin>(obstacle));
        } else {
            obstacleList_.push_back(obstacle);
        }
    }
}

void PhysicEngine::ticks(double time) {
    // The count is fixed before the loop, so a body added during the step waits for the next one,
    // while the test on the live size covers removals. The obstacle loop follows the same rule.
    const std::size_t bodyCount = stickablePhysicObjectList_.size();
    for (std::size_t i = 0; i < bodyCount && i < stickablePhysicObjectList_.size(); ++i) {
        Body body = stickablePhysicObjectList_[i];
        stepBody(*body, time);
    }
    const std::size_t obstacleCount = obstacleList_.size();
    for (std::size_t i = 0; i < obstacleCount && i < obstacleList_.size(); ++i) {
        Obstacle obstacle = obstacleList_[i];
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
            // The speed already includes this step's acceleration. From rest with a = 900 and t =
            // 0.02 it is 18, and the body moves 0.36 + 0.18 = 0.54.
            body.setPosition(
                fw::Point(p.x + speed.x * t + a.x * t * t / 2, p.y + speed.y * t + a.y * t * t / 2));
            searchCollisions(body);
            testCoins(body);
            break;
        }
        case StickablePhysicObject::STATE_JUMPING: {
            const fw::Point impulsion = body.getJumpImpulsion();
            const fw::Point a = getAccel(impulsion, body.getMass());
            // A time of 1 gives the whole change of speed at once, whatever the step length: an
            // impulsion of 90 on a mass of 0.3 adds 300.
            body.applyAccel(a, 1);
            const fw::Point& speed = body.getSpeed();
            const fw::Point& p = body.getPosition();
            body.setPosition(
                fw::Point(p.x + speed.x * t + a.x * t * t / 2, p.y + speed.y * t + a.y * t * t / 2));
            testCoins(body);
            searchCollisions(body);
            break;
        }
        // A stuck body is not moved here, as its obstacle carries it. On a warp wheel it touches
        // no coins.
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

// A body that has just left a wheel still overlaps it and would stick again at once. While that
// wheel is touched, no obstacle is tested at all; once clear of it, or when the last obstacle was
// not a wheel, the record is reset and the search runs in the same step.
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

// The first contact in list order ends the search, so one call sticks the body to one obstacle at
// most. Categories other than wheel and wall are passed over.
bool PhysicEngine::collide(StickablePhysicObject& body) {
    for (std::size_t i = 0; i < obstacleList_.size(); ++i) {
        AObstacle& obstacle = *obstacleList_[i];
        const std::int32_t category = obstacle.getCategory();
        if (category == AObstacle::CATEGORY_WHEEL) {
            auto& wheel = static_cast<AWheel&>(obstacle);
            if (touchesWheel(body, wheel)) {
                // Keeps the wheel alive should sticking lead to its removal from the list.
                Obstacle keep = obstacleList_[i];
                wheel.stick(body.sharedBody());
                return true;
            }
        } else if (category == AObstacle::CATEGORY_WALL) {
            Obstacle keep = obstacleList_[i];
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
    // A fast body can cross the whole thickness in one step without ever being inside, so its path
    // is also tested against the wall's segment.
    if (!inside) {
        const fw::Point& s = wall.getStartPosition();
        const fw::Point& e = wall.getEndPosition();
        if (!MathUtils::doesSegmentIntersect(p.x, p.y, q.x, q.y, s.x, s.y, e.x, e.y)) {
            return false;
        }
    }
    // The side comes from the previous position, because the current one may already be past the
    // line. If the line is at y = 100 there, a body that was at 120, lower on screen, gets the up
    // line.
    const LineEquation& face = q.y > wall.getLineEquation().getYPosition(q.x) ? wall.getUpLineEquation()
                                                                              : wall.getDownLineEquation();
    wall.stickOnWall(body.sharedBody(), face);
    return true;
}

void PhysicEngine::testCoins(StickablePhysicObject& body) {
    if (coinList_.empty()) {
        return;
    }
    // Copies, because a pickup may move the body while the remaining coins still need the same two
    // points.
    const fw::Point c = body.getPosition();
    const fw::Point q = body.getPreviousPosition();
    const double magnet = Coin::COIN_MAGNET_RADIUS;
    const double r = body.getRadius();
    const double magnetRing = magnet + r - 5;
    const double collectRing = Coin::COIN_RADIUS + r - 5;
    // A move longer than the magnet's diameter can pass a coin that neither end reaches, so the
    // midpoint is tried too. A coin found that way is collected or attracted according to its
    // distance from the midpoint.
    const bool hasMidpoint = MathUtils::distance(q, c) > 2 * magnet;
    const fw::Point midpoint((q.x + c.x) / 2, (q.y + c.y) / 2);

    // Walking from the back means that erasing the current coin does not shift those still to be
    // tested.
    std::size_t i = coinList_.size();
    while (i > 0) {
        --i;
        if (i >= coinList_.size()) {
            i = coinList_.size();
            continue;
        }
        std::shared_ptr<Coin> coin = coinList_[i];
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
        auto it = std::find(coinList_.begin(), coinList_.end(), coin);
        if (it != coinList_.end()) {
            coinList_.erase(it);
        }
        i = std::min(i, coinList_.size());
    }
}

void PhysicEngine::addPhysicsObject(const Body& stickablePhysicObject) {
    if (contains(stickablePhysicObjectList_, stickablePhysicObject.get())) {
        throw std::logic_error("Trying to add a physic object already existing");
    }
    stickablePhysicObjectList_.push_back(stickablePhysicObject);
}

void PhysicEngine::removePhysicsObject(const Body& object) {
    auto it = std::find(stickablePhysicObjectList_.begin(), stickablePhysicObjectList_.end(), object);
    if (it == stickablePhysicObjectList_.end()) {
        throw std::logic_error("Trying to remove an unknow object from physic engine");
    }
    stickablePhysicObjectList_.erase(it);
}

void PhysicEngine::addObstacle(const Obstacle& obstacle) {
    if (contains(coinList_, obstacle.get()) || contains(obstacleList_, obstacle.get())) {
        throw std::logic_error("Trying to add an obstacle already existing");
    }
    if (obstacle->getCategory() == AObstacle::CATEGORY_COIN) {
        coinList_.push_back(std::static_pointer_cast<Coin>(obstacle));
    } else {
        obstacleList_.push_back(obstacle);
    }
}

// The category picks the list to search, so it must be unchanged since the obstacle was added.
bool PhysicEngine::removeFromLists(const Obstacle& obstacle) {
    if (obstacle->getCategory() == AObstacle::CATEGORY_COIN) {
        auto it = std::find_if(coinList_.begin(), coinList_.end(),
                               [&obstacle](const auto& coin) { return coin.get() == obstacle.get(); });
        if (it != coinList_.end()) {
            coinList_.erase(it);
            return true;
        }
        return false;
    }
    auto it = std::find(obstacleList_.begin(), obstacleList_.end(), obstacle);
    if (it != obstacleList_.end()) {
        obstacleList_.erase(it);
        return true;
    }
    return false;
}

// The obstacle is read again after leaving its list, so pass a pointer held elsewhere, not a
// reference to the list's own entry.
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
    for (const auto& body : stickablePhysicObjectList_) {
        auto last = body->getLastCollidedObject();
        if (last.get() == obstacle) {
            body->resetFallingState();
        }
    }
}

void PhysicEngine::clean() {
    stickablePhysicObjectList_.clear();
    obstacleList_.clear();
    coinList_.clear();
}

void PhysicEngine::destroy() {
    clean();
    stickablePhysicObjectList_.shrink_to_fit();
    obstacleList_.shrink_to_fit();
    coinList_.shrink_to_fit();
}

// The mass must not be 0, which is its value until initObject sets it.
fw::Point PhysicEngine::getAccel(const fw::Point& force, double mass) {
    return {force.x / mass, force.y / mass};
}

}  // namespace zindo
