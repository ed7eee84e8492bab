#pragma once

#include "platform/display/DisplayObjectContainer.h"

namespace fw {

// A plain container for grouping display objects.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;
};

}  // namespace fw
