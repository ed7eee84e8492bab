#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/sdl/SdlRenderTarget.h"
#include "platform/engine/IBackend.h"

namespace fw {

// A resizable window with the GPU renderer. Frames follow the display (vertical sync, or the
// display's refresh rate when sync is not available). The mouse is one finger (id 0), touch fingers
// get their own ids; focus loss and minimising deactivate, focus and restore activate; Escape and the
// Android back key raise the back-key signal.
class SdlWindowBackend : public IBackend {
public:
    SdlWindowBackend(const std::string& title, int width, int height);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    bool pollEvents(Engine& engine) override;
    double nextFrame() override;
    RenderTarget& renderTarget() override { return *target_; }
    double frameRate() const override { return 1.0 / frameSeconds_; }

private:
    int fingerId(SDL_FingerID finger);
    void toPixels(int windowX, int windowY, double& px, double& py) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderTarget> target_;
    std::unordered_map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    bool vsync_ = false;
    double frameSeconds_ = 1.0 / 60.0;
    std::uint64_t lastCounter_ = 0;
};

}  // namespace fw
