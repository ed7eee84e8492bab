/*
 * Defines the constructor and destructor out of line, both defaulted.
 */
#include "platform/display/Sprite.h"

namespace fw {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

}  // namespace fw
