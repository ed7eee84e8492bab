#pragma once

#include <SDL.h>

#include <memory>

#include "platform/runtime/SharedLibrary.h"

namespace fw {

// SDL's functions that the window backend uses, from the library opened by the first window (or sound
// device): headless runs neither map SDL nor the display, input and sound libraries it pulls in, nor run
// their initialisers. Each member is the SDL function of the same name without its "SDL_" prefix.
struct SdlLibrary {
    // Opened once for the process on the first call. Throws std::runtime_error, saying why, when the library
    // cannot be opened or lacks a function; a later call tries again.
    static const SdlLibrary& get();

    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_CreateWindow) CreateWindow;
    decltype(&::SDL_DestroyWindow) DestroyWindow;
    decltype(&::SDL_GetWindowSize) GetWindowSize;
    decltype(&::SDL_GetWindowDisplayIndex) GetWindowDisplayIndex;
    decltype(&::SDL_GetCurrentDisplayMode) GetCurrentDisplayMode;
    decltype(&::SDL_PollEvent) PollEvent;
    decltype(&::SDL_GetPerformanceCounter) GetPerformanceCounter;
    decltype(&::SDL_GetPerformanceFrequency) GetPerformanceFrequency;
    decltype(&::SDL_Delay) Delay;
    decltype(&::SDL_OpenURL) OpenURL;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::SDL_CreateRenderer) CreateRenderer;
    decltype(&::SDL_DestroyRenderer) DestroyRenderer;
    decltype(&::SDL_GetRendererInfo) GetRendererInfo;
    decltype(&::SDL_GetRendererOutputSize) GetRendererOutputSize;
    decltype(&::SDL_CreateTexture) CreateTexture;
    decltype(&::SDL_DestroyTexture) DestroyTexture;
    decltype(&::SDL_UpdateTexture) UpdateTexture;
    decltype(&::SDL_SetTextureBlendMode) SetTextureBlendMode;
    decltype(&::SDL_SetTextureScaleMode) SetTextureScaleMode;
    decltype(&::SDL_SetRenderDrawBlendMode) SetRenderDrawBlendMode;
    decltype(&::SDL_SetRenderDrawColor) SetRenderDrawColor;
    decltype(&::SDL_RenderSetClipRect) RenderSetClipRect;
    decltype(&::SDL_RenderClear) RenderClear;
    decltype(&::SDL_RenderGeometry) RenderGeometry;
    decltype(&::SDL_RenderCopy) RenderCopy;
    decltype(&::SDL_RenderPresent) RenderPresent;
    decltype(&::SDL_RenderReadPixels) RenderReadPixels;

private:
    explicit SdlLibrary(std::shared_ptr<SharedLibrary> library);

    std::shared_ptr<SharedLibrary> library_;
};

}  // namespace fw
