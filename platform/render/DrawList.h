#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/DrawBatch.h"
#include "platform/render/Vertex.h"

namespace fw {

// How one quad of a frame may be drawn (DrawList::quadFlags).
enum QuadFlag : std::uint8_t {
    // Upright in the target (unrotated, unskewed, maybe mirrored), its texture window upright or turned by a
    // quarter (an atlas region stored rotated), one colour at every corner: drawn as a rectangle copy.
    kQuadRect = 1,
    // Covers what is below it completely (no blending needed): an opaque picture at full alpha, or a quad
    // drawn without blending.
    kQuadOpaque = 2,
};

// Everything one frame draws: the vertices, the triangle indices and the batches over them. Quad k is
// vertices 4k to 4k+3 (top-left, top-right, bottom-left, bottom-right), drawn by six indices 4k + (0 1 2,
// 1 3 2) in the order of the batches.
struct DrawList {
    int width = 0;  // target size in pixels
    int height = 0;
    std::uint32_t clearColor = 0x000000;  // 0xRRGGBB
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
    // One entry per quad (by its vertices), QuadFlag bits.
    std::vector<std::uint8_t> quadFlags;
    // The indices before this one draw what an opaque quad covering the whole target hides: they are not
    // drawn, and neither is the clear.
    std::uint32_t firstVisibleIndex = 0;
    bool needsClear = true;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        quadFlags.clear();
        firstVisibleIndex = 0;
        needsClear = true;
    }
};

}  // namespace fw
