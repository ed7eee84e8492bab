#pragma once

#include <memory>

#include "platform/display/Rectangle.h"

namespace zindo {

class StickablePhysicObject;

// What the physics asks of every obstacle: take a body, let it go.
class IObstacle {
public:
    virtual ~IObstacle() = default;
    virtual fw::Rectangle getObstacleBounds() = 0;
    virtual void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) = 0;
    virtual void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) = 0;
};

}  // namespace zindo
