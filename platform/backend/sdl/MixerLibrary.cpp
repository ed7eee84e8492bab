/*
 * Binds SDL_mixer's functions by name when the one shared instance is built, and keeps the library
 * handle beside the pointers taken from it.
 */
#include "platform/backend/sdl/MixerLibrary.h"

namespace fw {

// Members are initialised in the header's order: library_ is declared last, so the parameter is
// moved from only after each lookup has used it. Declare new functions before library_.
MixerLibrary::MixerLibrary(std::shared_ptr<SharedLibrary> library)
    : OpenAudio(library->function<decltype(OpenAudio)>("Mix_OpenAudio")),
      CloseAudio(library->function<decltype(CloseAudio)>("Mix_CloseAudio")),
      AllocateChannels(library->function<decltype(AllocateChannels)>("Mix_AllocateChannels")),
      LoadWAV_RW(library->function<decltype(LoadWAV_RW)>("Mix_LoadWAV_RW")),
      FreeChunk(library->function<decltype(FreeChunk)>("Mix_FreeChunk")),
      PlayChannelTimed(library->function<decltype(PlayChannelTimed)>("Mix_PlayChannelTimed")),
      HaltChannel(library->function<decltype(HaltChannel)>("Mix_HaltChannel")),
      Playing(library->function<decltype(Playing)>("Mix_Playing")),
      Volume(library->function<decltype(Volume)>("Mix_Volume")),
      SetPanning(library->function<decltype(SetPanning)>("Mix_SetPanning")),
      library_(std::move(library)) {}

const MixerLibrary& MixerLibrary::get() {
    // A failed first call leaves the static unmade, so the next one tries again.
    static const MixerLibrary library(SharedLibrary::open({"libSDL2_mixer-2.0.so.0"}));
    return library;
}

}  // namespace fw
