#pragma once

#include "platform/display/DisplayObject.h"

namespace zindo {

// Small helpers on display objects.
class GraphicsUtils {
public:
    GraphicsUtils() = delete;

    // Moves the object's pivot to the middle of its bounds without moving it on screen, so that it then
    // scales and turns about its centre. Width and height are those the object reports in its parent's space.
    static void centerObject(fw::DisplayObject& object);
};

}  // namespace zindo
