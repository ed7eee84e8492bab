#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/BlendMode.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextureData.h"

namespace fw {

// A run of triangles sharing one texture (or none), one blend mode and one smoothing setting:
// one draw call. A clipped batch draws only inside its clip rectangle (whole pixels).
struct DrawBatch {
    std::shared_ptr<const TextureData> texture;
    BlendMode blend = BlendMode::Normal;
    bool smoothing = true;
    std::optional<Rectangle> clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

}  // namespace fw
