#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CoreContext.h"
#include "game/core/level/ObstacleData.h"
#include "game/obstacle/IObstacle.h"
#include "platform/core/EventType.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

namespace zindo {

// The base of every obstacle of a level (wheels, walls, coins): a world position, the bodies stuck on it,
// its level record and its name, and the three operations the physics uses (stick, eject, tick).
//
// Lifetime: the scene makes an obstacle when its record comes into view and calls `destroy` when it
// leaves. `destroy` cancels everything the obstacle put on the game clock and makes every body that still
// refers to it forget it.
class AObstacle : public fw::Sprite, public IObstacle {
public:
    // An obstacle removing itself from the level (data: the obstacle; bubbles to the scene).
    static constexpr fw::EventType<std::shared_ptr<AObstacle>> OBSTACLE_DESTROYED{"obstacleDestroyed",
                                                                                  fw::Bubbles::Yes};
    static constexpr std::int32_t CATEGORY_WHEEL = 0;
    static constexpr std::int32_t CATEGORY_WALL = 1;
    static constexpr std::int32_t CATEGORY_COIN = 2;

    AObstacle(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);
    ~AObstacle() override;

    // No kind has bounds of its own: raises "Must be overrided".
    fw::Rectangle getObstacleBounds() override;
    const std::shared_ptr<ObstacleData>& getObstacleData() const { return obstacleData_; }
    // Appends the body to the stuck list and tells it it is stuck; raises when it already is.
    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    virtual void tick(double time);
    // Removes the body from the stuck list (the kinds release it first).
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    void setVisibilityZone(const fw::Rectangle& zone) { visibilityZone_ = zone; }
    const fw::Rectangle& getVisibilityZone() const { return visibilityZone_; }
    const fw::Point& getPosition() const { return position_; }
    const std::string& getName() const { return name_; }
    void setName(std::string name);
    virtual void destroy();

    // 0 wheel, 1 wall, 2 coin.
    virtual std::int32_t getCategory() const = 0;
    const std::string& getType() const { return type_; }
    bool isDestroyed() const { return destroyed_; }
    bool hasStickedObject(const StickablePhysicObject* object) const;
    const std::vector<std::shared_ptr<StickablePhysicObject>>& getStickedObjectList() const {
        return stickedObjectList_;
    }
    // Forgets a body without releasing it (a revive takes the hero off whatever held him).
    virtual void detach(const StickablePhysicObject* object);

    std::shared_ptr<AObstacle> sharedObstacle();

protected:
    CoreContext& context() const { return context_; }
    // Adds an animation to the game clock and remembers it, so `destroy` takes it off again.
    void addToClock(const std::shared_ptr<fw::IAnimatable>& animation);
    void removeFromClock(const fw::IAnimatable* animation);
    // Takes every remembered animation off the clock.
    void clearClock();

    std::string type_;
    fw::Point position_;
    std::vector<std::shared_ptr<StickablePhysicObject>> stickedObjectList_;
    fw::Rectangle visibilityZone_;
    std::shared_ptr<ObstacleData> obstacleData_;
    std::string name_;

private:
    CoreContext& context_;
    std::vector<std::weak_ptr<fw::IAnimatable>> clockObjects_;
    fw::Juggler* clockOwner_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace zindo
