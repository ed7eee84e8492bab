/*
 * Defines the screen's constructor and destructor, both with default behaviour.
 */
#include "platform/ui/Screen.h"

namespace fw {

Screen::Screen() = default;

Screen::~Screen() = default;

}  // namespace fw
