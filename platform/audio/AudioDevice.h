#pragma once

#include <memory>

#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace fw {

// Where sounds are played. The SDL_mixer device lives in the backend; RecordingAudioDevice is the fake
// for tests and headless runs. All calls happen on the main thread.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts `sound` from its beginning and plays it `loops` times in a row (below 1 counts as 1).
    // Returns nullptr when no channel is free or the sound cannot be played.
    virtual std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, double volume = 1.0,
                                               double pan = 0.0, int loops = 1) = 0;
    // Once per frame: hands the completion of plays that ended over to the main thread ("soundComplete").
    virtual void update(double seconds) = 0;
    // Stops every play without completion events.
    virtual void stopAll() = 0;
    // Optional work ahead of the first play (decoding). The asset manager calls it from its worker threads,
    // so it must be safe on any thread, concurrently with the main thread's calls.
    virtual void prepare(const Sound& sound) { (void)sound; }
};

}  // namespace fw
