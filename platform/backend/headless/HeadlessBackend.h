#pragma once

#include <SDL.h>

#include <memory>

#include "platform/backend/sdl/SdlRenderTarget.h"
#include "platform/engine/IBackend.h"

namespace fw {

// Runs the engine without a window: the SDL software renderer draws on an offscreen surface, and
// every frame passes the same fixed step. Input comes from scripts (queued on the engine directly).
class HeadlessBackend : public IBackend {
public:
    HeadlessBackend(int pixelWidth, int pixelHeight, double step = 1.0 / 60.0);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool pollEvents(Engine& engine) override;
    double nextFrame() override { return step_; }
    RenderTarget& renderTarget() override { return *target_; }
    double frameRate() const override { return 1.0 / step_; }

    double step() const { return step_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderTarget> target_;
    double step_;
};

}  // namespace fw
