#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/DrawBatch.h"
#include "platform/render/Vertex.h"

namespace fw {

// Everything one frame draws: the vertices, the triangle indices and the batches over them.
struct DrawList {
    int width = 0;  // target size in pixels
    int height = 0;
    std::uint32_t clearColor = 0x000000;  // 0xRRGGBB
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace fw
