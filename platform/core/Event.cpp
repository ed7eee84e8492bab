/*
 * Takes type and data by value and moves them into place.
 */
#include "platform/core/Event.h"

namespace fw {

Event::Event(std::string type, bool bubbles, std::any data)
    : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}

}  // namespace fw
