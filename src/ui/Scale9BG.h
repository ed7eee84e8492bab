#pragma once

#include "platform/ui/Scale9Image.h"

namespace zindo {

// The nine-slice panel of the popups and cards: texture "bg_9scale", stretchable centre (9, 9, 66, 70).
class Scale9BG : public fw::Scale9Image {
public:
    Scale9BG();
};

}  // namespace zindo
