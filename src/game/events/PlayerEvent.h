#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/EventType.h"

namespace zindo {

class AObstacle;

// An event of the hero that carries the obstacle he stuck to or left (the tutorials wait for these). The
// obstacle is also the event's data, so a typed listener of ACTION_STICK or ACTION_UNSTICK hears it.
class PlayerEvent : public fw::Event {
public:
    using ObstaclePtr = std::shared_ptr<AObstacle>;
    static constexpr fw::EventType<ObstaclePtr> ACTION_STICK{"actionStick"};
    static constexpr fw::EventType<ObstaclePtr> ACTION_UNSTICK{"actionUnstick"};

    PlayerEvent(const fw::EventType<ObstaclePtr>& type, ObstaclePtr obstacle, bool cancelable = false);

    const ObstaclePtr& getObstacle() const { return obstacle_; }
    bool cancelable() const { return cancelable_; }

private:
    ObstaclePtr obstacle_;
    bool cancelable_;
};

}  // namespace zindo
