/*
 * Passes the type, bubbling flag and data unchanged to the base event.
 */
#include "game/events/LevelEvent.h"

namespace zindo {

LevelEvent::LevelEvent(const std::string& type, bool bubbles, std::any data)
    : fw::Event(type, bubbles, std::move(data)) {}

}  // namespace zindo
