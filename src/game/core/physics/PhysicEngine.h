#pragma once

#include <memory>
#include <vector>

#include "platform/display/Point.h"

namespace zindo {

class AObstacle;
class AWall;
class AWheel;
class Coin;
class StickablePhysicObject;

// The fixed-step physics of the game world: bodies fall under gravity with a drag per axis, take a jump
// impulsion in one step, stick to wheels and walls and touch coins; then every obstacle in the engine
// advances one step (wheels turn and carry, walls slide).
//
// The engine owns none of its objects: the controller keeps its lists equal to what the scene has in
// view. Forces pass through whole numbers (each component truncated toward zero, as 32-bit integers), as
// the game has always computed them; accelerations, speeds and positions stay real.
class PhysicEngine {
public:
    static inline const fw::Point GRAVITY{0, 900.8};
    static inline const fw::Point AIR_RESISTANCE{0.5, 0.7};

    using Body = std::shared_ptr<StickablePhysicObject>;
    using Obstacle = std::shared_ptr<AObstacle>;

    PhysicEngine() = default;

    // Appends the bodies, and each obstacle to the coin list (a coin) or the obstacle list (any other).
    void init(const std::vector<Body>& physicsObjectList, const std::vector<Obstacle>& obstacleList);
    // One step of `time` seconds.
    void ticks(double time);
    void addPhysicsObject(const Body& stickablePhysicObject);
    void removePhysicsObject(const Body& object);
    void addObstacle(const Obstacle& obstacle);
    void removeObstacle(const Obstacle& obstacle);
    // As removeObstacle, but nothing happens for an obstacle that is not in the engine.
    void destroyObstacle(const Obstacle& obstacle);
    // Empties the three lists (the engine is reused by the next run).
    void clean();
    void destroy();

    // force / mass on each axis (not truncated).
    static fw::Point getAccel(const fw::Point& force, double mass);

    const std::vector<Body>& getPhysicsObjectList() const { return stickablePhysicObjectList_; }
    const std::vector<Obstacle>& getObstacleList() const { return obstacleList_; }
    const std::vector<std::shared_ptr<Coin>>& getCoinList() const { return coinList_; }

    // The contact test of a body and a wheel: centre distance < wheel radius + body radius - 5.
    static bool touchesWheel(const StickablePhysicObject& body, const AWheel& wheel);

private:
    void stepBody(StickablePhysicObject& body, double time);
    void searchCollisions(StickablePhysicObject& body);
    // True when the body hit something.
    bool collide(StickablePhysicObject& body);
    bool testWall(StickablePhysicObject& body, AWall& wall);
    void testCoins(StickablePhysicObject& body);
    void forgetObstacle(const AObstacle* obstacle);
    bool removeFromLists(const Obstacle& obstacle);

    std::vector<Body> stickablePhysicObjectList_;
    std::vector<Obstacle> obstacleList_;
    std::vector<std::shared_ptr<Coin>> coinList_;
};

}  // namespace zindo
