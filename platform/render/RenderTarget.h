#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"

namespace fw {

// What the batcher's output is drawn on: the GPU renderer of a window or the software renderer of an
// offscreen surface. Implemented in platform/backend.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;

    // Size of the drawable area in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Clears and draws one frame (one draw call per batch).
    virtual void draw(const DrawList& list) = 0;
    // Shows the frame (windows) or does nothing (offscreen).
    virtual void present() = 0;
    // The last drawn frame as straight RGBA rows, top to bottom; false when not supported.
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // Draw calls issued by the last draw().
    virtual int lastDrawCalls() const = 0;
};

}  // namespace fw
