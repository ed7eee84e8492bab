#pragma once

#include <memory>

#include "platform/display/Image.h"

namespace zindo {

// The splash picture inside the display framework: scaled uniformly up (never down) until it covers
// the logical stage, and centred on it, any overflow cut evenly on both sides. Placed once, when made.
class FitScreenImage : public fw::Image {
public:
    explicit FitScreenImage(std::shared_ptr<fw::Texture> texture);
};

}  // namespace zindo
