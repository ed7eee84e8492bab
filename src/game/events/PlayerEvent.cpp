#include "game/events/PlayerEvent.h"

#include "game/obstacle/AObstacle.h"

namespace zindo {

PlayerEvent::PlayerEvent(const fw::EventType<ObstaclePtr>& type, ObstaclePtr obstacle, bool cancelable)
    : fw::Event(type.name(), type.bubbles(), obstacle),
      _obstacle(std::move(obstacle)),
      _cancelable(cancelable) {}

}  // namespace zindo
