/*
 * The base gets its own copy of the pointer before the parameter is moved into obstacle_, so both
 * hold it.
 */
#include "game/events/PlayerEvent.h"

#include "game/obstacle/AObstacle.h"

namespace zindo {

PlayerEvent::PlayerEvent(const fw::EventType<ObstaclePtr>& type, ObstaclePtr obstacle, bool cancelable)
    : fw::Event(type.name(), type.bubbles(), obstacle),
      obstacle_(std::move(obstacle)),
      cancelable_(cancelable) {}

}  // namespace zindo
