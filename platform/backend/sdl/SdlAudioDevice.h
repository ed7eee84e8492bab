#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace fw {

struct MixerLibrary;

// The audio device over SDL_mixer (opened with the device, so runs without sound never load it). Sounds
// are decoded into mixer chunks (MP3, Ogg and WAV through SDL_mixer's own decoders) on the device's own
// decoding thread, never on the caller's: prepare() only asks for the decode, and a play asked before its
// sound is decoded waits, silent, and starts at the first update() after the decode (a minute of music
// takes a few hundred milliseconds, which neither the loader nor a frame waits for). Shorter sounds are
// decoded first, so a click asked while a long music waits is not held behind it. The chunk is kept with
// the sound and freed with it. Completion is found by polling the mixer's voices in update(), on the main
// thread, so no event ever comes from the audio or decoding threads.
class SdlAudioDevice : public AudioDevice {
public:
    // Opens SDL's audio subsystem and the mixer with `voices` simultaneous voices. Throws
    // std::runtime_error with SDL's message when no audio device can be opened. Only one may be open.
    explicit SdlAudioDevice(int voices = 32, int frequency = 44100);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // A sound that cannot be decoded gives nullptr when that is known at once; a play waiting for its decode
    // that then fails (or finds no free voice when it could start) ends with "soundComplete".
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, double volume = 1.0,
                                       double pan = 0.0, int loops = 1) override;
    void update(double seconds) override;
    void stopAll() override;
    // Asks for the sound's decode and returns at once (any thread).
    void prepare(const Sound& sound) override;

    // Decodes asked for and not finished yet (any thread).
    std::size_t decodesPending() const;
    // Whether the sound is decoded for this device and ready to play at once.
    bool isDecoded(const Sound& sound) const;
    // The place of the sound's decode among the finished ones of this device, from 1; 0 while it is not
    // finished (or the sound was never asked for). Tells the order the decoding thread took them in.
    unsigned decodeRank(const Sound& sound) const;

private:
    class Channel;
    struct Decoded;
    struct DecodeJob {
        std::weak_ptr<Decoded> decoded;  // a sound released before its turn is not decoded
        std::vector<std::uint8_t> bytes;
        double seconds = 0.0;
        std::uint64_t order = 0;
    };

    // The sound's decode for this opening of the mixer, asked for when there is none yet.
    std::shared_ptr<Decoded> decodeOf(const Sound& sound);
    void decodeLoop();
    // Starts a play on a free voice; false when every voice is busy.
    bool start(const std::shared_ptr<Channel>& channel);

    const MixerLibrary& mix_;
    std::vector<std::shared_ptr<Channel>> voices_;   // by mixer channel number
    std::vector<std::shared_ptr<Channel>> ended_;    // ended, completion not dispatched yet
    std::vector<std::shared_ptr<Channel>> waiting_;  // asked before their sound was decoded
    unsigned generation_;

    mutable std::mutex decodeMutex_;
    std::condition_variable decodeWake_;
    std::vector<DecodeJob> decodeJobs_;
    std::size_t decoding_ = 0;      // jobs taken by the thread and not finished
    unsigned decodesFinished_ = 0;  // counted by the decoding thread alone
    std::uint64_t decodeOrder_ = 0;
    bool stopping_ = false;
    std::thread decoder_;
};

}  // namespace fw
