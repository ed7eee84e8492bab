/*
 * Looks up SDL's functions by name in a shared library opened at run time, so callers reach SDL
 * through this table instead of linked symbols. The pointer types come from SDL's own
 * declarations, but the names are plain strings, checked only when the lookup runs. get() builds
 * the one instance that the render target and the sound device share. Since the lookups happen in
 * the constructor, whoever holds the reference has a completely filled table.
 */
#include "platform/backend/sdl/SdlLibrary.h"

namespace fw {

// The header's order of members, not the order written here, decides when each is initialised.
// library_ is declared last, so the parameter is still valid during each lookup and is moved from
// afterwards; a new function must be declared before library_. A lookup that throws abandons the
// whole instance.
SdlLibrary::SdlLibrary(std::shared_ptr<SharedLibrary> library)
    : InitSubSystem(library->function<decltype(InitSubSystem)>("SDL_InitSubSystem")),
      QuitSubSystem(library->function<decltype(QuitSubSystem)>("SDL_QuitSubSystem")),
      GetError(library->function<decltype(GetError)>("SDL_GetError")),
      CreateWindow(library->function<decltype(CreateWindow)>("SDL_CreateWindow")),
      DestroyWindow(library->function<decltype(DestroyWindow)>("SDL_DestroyWindow")),
      GetWindowSize(library->function<decltype(GetWindowSize)>("SDL_GetWindowSize")),
      GetWindowDisplayIndex(library->function<decltype(GetWindowDisplayIndex)>("SDL_GetWindowDisplayIndex")),
      GetCurrentDisplayMode(library->function<decltype(GetCurrentDisplayMode)>("SDL_GetCurrentDisplayMode")),
      PollEvent(library->function<decltype(PollEvent)>("SDL_PollEvent")),
      GetPerformanceCounter(library->function<decltype(GetPerformanceCounter)>("SDL_GetPerformanceCounter")),
      GetPerformanceFrequency(
          library->function<decltype(GetPerformanceFrequency)>("SDL_GetPerformanceFrequency")),
      Delay(library->function<decltype(Delay)>("SDL_Delay")),
      OpenURL(library->function<decltype(OpenURL)>("SDL_OpenURL")),
      RWFromConstMem(library->function<decltype(RWFromConstMem)>("SDL_RWFromConstMem")),
      CreateRenderer(library->function<decltype(CreateRenderer)>("SDL_CreateRenderer")),
      DestroyRenderer(library->function<decltype(DestroyRenderer)>("SDL_DestroyRenderer")),
      GetRendererInfo(library->function<decltype(GetRendererInfo)>("SDL_GetRendererInfo")),
      GetRendererOutputSize(library->function<decltype(GetRendererOutputSize)>("SDL_GetRendererOutputSize")),
      CreateTexture(library->function<decltype(CreateTexture)>("SDL_CreateTexture")),
      DestroyTexture(library->function<decltype(DestroyTexture)>("SDL_DestroyTexture")),
      UpdateTexture(library->function<decltype(UpdateTexture)>("SDL_UpdateTexture")),
      SetTextureBlendMode(library->function<decltype(SetTextureBlendMode)>("SDL_SetTextureBlendMode")),
      SetTextureScaleMode(library->function<decltype(SetTextureScaleMode)>("SDL_SetTextureScaleMode")),
      SetRenderDrawBlendMode(
          library->function<decltype(SetRenderDrawBlendMode)>("SDL_SetRenderDrawBlendMode")),
      SetRenderDrawColor(library->function<decltype(SetRenderDrawColor)>("SDL_SetRenderDrawColor")),
      RenderSetClipRect(library->function<decltype(RenderSetClipRect)>("SDL_RenderSetClipRect")),
      RenderClear(library->function<decltype(RenderClear)>("SDL_RenderClear")),
      RenderGeometry(library->function<decltype(RenderGeometry)>("SDL_RenderGeometry")),
      RenderCopy(library->function<decltype(RenderCopy)>("SDL_RenderCopy")),
      RenderPresent(library->function<decltype(RenderPresent)>("SDL_RenderPresent")),
      RenderReadPixels(library->function<decltype(RenderReadPixels)>("SDL_RenderReadPixels")),
      library_(std::move(library)) {}

const SdlLibrary& SdlLibrary::get() {
    // A failed first call leaves the static unmade, so the next one tries again.
    static const SdlLibrary library(SharedLibrary::open({"libSDL2-2.0.so.0"}));
    // The reference stays valid until statics are destroyed at exit, so a caller may keep it, as
    // the sound device's decoding thread does for its whole loop.
    return library;
}

}  // namespace fw
