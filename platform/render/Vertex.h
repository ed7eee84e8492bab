#pragma once

#include <cstdint>

namespace fw {

// One vertex of a batched triangle, in pixels; colour is straight RGBA, uv in the pixel store's [0,1].
// The layout (two floats, four bytes, two floats) is what the backends hand to the GPU unchanged.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    float u = 0.0f;
    float v = 0.0f;
};

}  // namespace fw
