#include "platform/backend/headless/HeadlessBackend.h"

#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"

namespace fw {

HeadlessBackend::HeadlessBackend(int pixelWidth, int pixelHeight, double step) : step_(step) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 8192 || pixelHeight > 8192) {
        throw std::invalid_argument("Headless surface size out of range: " + std::to_string(pixelWidth) +
                                    "x" + std::to_string(pixelHeight));
    }
    if (!(step > 0.0)) {
        throw std::invalid_argument("Headless frame step must be positive");
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ == nullptr) {
        throw std::runtime_error(std::string("Cannot create the offscreen surface: ") + SDL_GetError());
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("Cannot create the software renderer: ") + SDL_GetError());
    }
    target_ = std::make_unique<SdlRenderTarget>(renderer_);
}

HeadlessBackend::~HeadlessBackend() {
    target_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

bool HeadlessBackend::pollEvents(Engine& engine) {
    engine.setWindowSize(surface_->w, surface_->h);
    return true;
}

}  // namespace fw
