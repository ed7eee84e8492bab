#include "game/events/PlayerEvent.h"

#include "game/obstacle/AObstacle.h"

namespace zindo {

PlayerEvent::PlayerEvent(std::string type, std::shared_ptr<AObstacle> obstacle, bool bubbles, bool cancelable)
    : fw::Event(std::move(type), bubbles, obstacle),
      _obstacle(std::move(obstacle)),
      _cancelable(cancelable) {}

}  // namespace zindo
