#pragma once

#include "platform/render/RenderTarget.h"

namespace fw {

class Engine;

// What the engine runs on: a window with the GPU renderer, or an offscreen surface with the software
// renderer. It feeds input and lifecycle changes to the engine and says how much time a frame passed.
class IBackend {
public:
    virtual ~IBackend() = default;

    // Hands pending input and window events to the engine; returns false once the program should end.
    virtual bool pollEvents(Engine& engine) = 0;
    // Waits for the next frame and returns the seconds it covers (a fixed step when headless).
    virtual double nextFrame() = 0;
    virtual RenderTarget& renderTarget() = 0;
    // The nominal frame rate: the display's refresh rate, or 1 / step when headless.
    virtual double frameRate() const = 0;
};

}  // namespace fw
