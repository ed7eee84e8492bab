#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace zindo {

class AObstacle;

// An event of the hero that carries the obstacle he stuck to or left (the tutorials wait for these).
class PlayerEvent : public fw::Event {
public:
    static constexpr const char* ACTION_STICK = "actionStick";
    static constexpr const char* ACTION_UNSTICK = "actionUnstick";

    PlayerEvent(std::string type, std::shared_ptr<AObstacle> obstacle, bool bubbles = false,
                bool cancelable = false);

    const std::shared_ptr<AObstacle>& getObstacle() const { return _obstacle; }
    bool cancelable() const { return _cancelable; }

private:
    std::shared_ptr<AObstacle> _obstacle;
    bool _cancelable;
};

}  // namespace zindo
