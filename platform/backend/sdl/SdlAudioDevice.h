#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace fw {

// The audio device over SDL_mixer. Sounds are decoded into mixer chunks (MP3, Ogg and WAV through
// SDL_mixer's own decoders) on their first play, or ahead of it in prepare(); the chunk is kept with the
// sound and freed with it. Completion is found by polling the mixer's voices in update(), on the main
// thread, so no event ever comes from the audio thread.
class SdlAudioDevice : public AudioDevice {
public:
    // Opens SDL's audio subsystem and the mixer with `voices` simultaneous voices. Throws
    // std::runtime_error with SDL's message when no audio device can be opened. Only one may be open.
    explicit SdlAudioDevice(int voices = 32, int frequency = 44100);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, double volume = 1.0,
                                       double pan = 0.0, int loops = 1) override;
    void update(double seconds) override;
    void stopAll() override;
    // Decodes the sound now, so its first play does not.
    void prepare(const Sound& sound) override;

private:
    class Channel;
    struct Decoded;

    std::shared_ptr<Decoded> decode(const Sound& sound);

    std::vector<std::shared_ptr<Channel>> voices_;  // by mixer channel number
    std::vector<std::shared_ptr<Channel>> ended_;   // ended, completion not dispatched yet
    unsigned generation_;
};

}  // namespace fw
