#pragma once

#include <SDL_mixer.h>

#include <memory>

#include "platform/runtime/SharedLibrary.h"

namespace fw {

// SDL_mixer's functions that the sound device uses, from the library opened by the first sound device:
// runs without sound (headless runs, tests) neither map it nor its codec libraries. Each member is the
// function of the same name without its "Mix_" prefix.
struct MixerLibrary {
    // Opened once for the process on the first call. Throws std::runtime_error, saying why, when the library
    // cannot be opened or lacks a function; a later call tries again.
    static const MixerLibrary& get();

    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_SetPanning) SetPanning;

private:
    explicit MixerLibrary(std::shared_ptr<SharedLibrary> library);

    std::shared_ptr<SharedLibrary> library_;
};

}  // namespace fw
