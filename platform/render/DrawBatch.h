#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/BlendMode.h"
#include "platform/display/TextureData.h"

namespace fw {

// A run of triangles sharing one texture (or none), one blend mode and one smoothing setting:
// one draw call.
struct DrawBatch {
    std::shared_ptr<const TextureData> texture;
    BlendMode blend = BlendMode::Normal;
    bool smoothing = true;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

}  // namespace fw
