#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/log/LogChannel.h"

namespace fw {

namespace {

const LogChannel& audioLog() {
    static const LogChannel channel("audio");
    return channel;
}
unsigned nextGeneration() {
    static unsigned generation = 0;
    return ++generation;
}
bool gOpen = false;
// SDL_mixer's decoders are not safe to run on several threads at once: loads take turns.
std::mutex gDecodeMutex;
}  // namespace

// A sound decoded for one opening of the mixer.
struct SdlAudioDevice::Decoded {
    Mix_Chunk* chunk = nullptr;
    unsigned generation = 0;
    ~Decoded() {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
};

class SdlAudioDevice::Channel : public SoundChannel {
public:
    Channel(int voice, std::shared_ptr<Decoded> decoded, std::shared_ptr<Sound> sound, double volume,
            double pan, int loops)
        : SoundChannel(std::move(sound), volume, pan, loops), voice_(voice), decoded_(std::move(decoded)) {}

    int voice() const { return voice_; }
    void end() { finish(); }
    void drop() { abandon(); }
    void applyNow() { applyVolumeAndPan(); }

protected:
    void applyVolumeAndPan() override {
        int level = static_cast<int>(std::lround(std::clamp(volume(), 0.0, 1.0) * MIX_MAX_VOLUME));
        Mix_Volume(voice_, level);
        double p = pan();
        auto left = static_cast<Uint8>(std::lround(255.0 * (p <= 0.0 ? 1.0 : 1.0 - p)));
        auto right = static_cast<Uint8>(std::lround(255.0 * (p >= 0.0 ? 1.0 : 1.0 + p)));
        Mix_SetPanning(voice_, left, right);
    }
    void halt() override { Mix_HaltChannel(voice_); }

private:
    int voice_;
    std::shared_ptr<Decoded> decoded_;  // keeps the chunk alive while it plays
};

SdlAudioDevice::SdlAudioDevice(int voices, int frequency) : generation_(nextGeneration()) {
    if (gOpen) {
        throw std::runtime_error("An SDL audio device is already open");
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL audio: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string message = std::string("Cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error(message);
    }
    int got = Mix_AllocateChannels(std::max(1, voices));
    voices_.resize(static_cast<std::size_t>(std::max(0, got)));
    gOpen = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    for (auto& c : voices_) {
        if (c) {
            c->drop();
        }
    }
    voices_.clear();
    ended_.clear();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

std::shared_ptr<SdlAudioDevice::Decoded> SdlAudioDevice::decode(const Sound& sound) {
    auto existing = std::static_pointer_cast<Decoded>(sound.deviceData());
    if (existing && existing->generation == generation_ && existing->chunk != nullptr) {
        return existing;
    }
    const auto& bytes = sound.bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    auto decoded = std::make_shared<Decoded>();
    decoded->generation = generation_;
    {
        std::lock_guard<std::mutex> lock(gDecodeMutex);
        decoded->chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }
    if (decoded->chunk == nullptr) {
        audioLog().warning("cannot decode " + sound.name() + ": " + Mix_GetError());
        return nullptr;
    }
    sound.setDeviceData(decoded);
    return decoded;
}

void SdlAudioDevice::prepare(const Sound& sound) {
    decode(sound);
}

std::shared_ptr<SoundChannel> SdlAudioDevice::play(const std::shared_ptr<Sound>& sound, double volume,
                                                   double pan, int loops) {
    if (!sound) {
        return nullptr;
    }
    auto decoded = decode(*sound);
    if (!decoded) {
        return nullptr;
    }
    int repeats = std::max(1, loops) - 1;
    // Take a free voice ourselves and give it its level and pan before it starts, so no buffer is mixed
    // at the previous play's volume. Only this thread starts plays, so a free voice stays free.
    int voice = -1;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (Mix_Playing(static_cast<int>(i)) == 0) {
            voice = static_cast<int>(i);
            break;
        }
    }
    if (voice < 0) {
        return nullptr;
    }
    // A play we had not reaped yet ended on that voice.
    if (auto& previous = voices_[static_cast<std::size_t>(voice)]; previous) {
        if (previous->isPlaying()) {
            ended_.push_back(previous);
        }
        previous.reset();
    }
    auto channel = std::make_shared<Channel>(voice, decoded, sound, volume, pan, loops);
    channel->applyNow();
    if (Mix_PlayChannel(voice, decoded->chunk, repeats) < 0) {
        audioLog().warning("cannot play " + sound->name() + ": " + Mix_GetError());
        channel->drop();
        return nullptr;
    }
    voices_[static_cast<std::size_t>(voice)] = channel;
    return channel;
}

void SdlAudioDevice::update(double) {
    for (auto& slot : voices_) {
        if (!slot) {
            continue;
        }
        if (!slot->isPlaying()) {
            slot.reset();  // stopped by its owner
        } else if (Mix_Playing(slot->voice()) == 0) {
            ended_.push_back(slot);
            slot.reset();
        }
    }
    auto ended = std::move(ended_);
    ended_.clear();
    for (auto& channel : ended) {
        channel->end();  // listeners may play again: voices_ is consistent here
    }
}

void SdlAudioDevice::stopAll() {
    for (auto& slot : voices_) {
        if (slot) {
            auto channel = std::move(slot);
            slot.reset();
            channel->stop();
        }
    }
    for (auto& channel : ended_) {
        channel->drop();
    }
    ended_.clear();
}

}  // namespace fw
