#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/backend/sdl/MixerLibrary.h"
#include "platform/backend/sdl/SdlLibrary.h"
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

}  // namespace

// A sound decoded for one opening of the mixer. The decoding thread writes the chunk (or the error), then
// publishes the state; the main thread reads them only after seeing the state.
struct SdlAudioDevice::Decoded {
    enum State { Pending, Ready, Failed };

    explicit Decoded(unsigned openedBy) : generation(openedBy) {}
    ~Decoded() {
        if (chunk != nullptr) {
            MixerLibrary::get().FreeChunk(chunk);
        }
    }
    State state() const { return state_.load(std::memory_order_acquire); }
    void publish(State state) { state_.store(state, std::memory_order_release); }

    const unsigned generation;
    Mix_Chunk* chunk = nullptr;
    std::string error;
    std::atomic<unsigned> rank{0};  // written before the state is published

private:
    std::atomic<State> state_{Pending};
};

class SdlAudioDevice::Channel : public SoundChannel {
public:
    Channel(const MixerLibrary& mix, std::shared_ptr<Decoded> decoded, std::shared_ptr<Sound> sound,
            double volume, double pan, int loops)
        : SoundChannel(std::move(sound), volume, pan, loops), mix_(mix), decoded_(std::move(decoded)) {}

    int voice() const { return voice_; }
    const std::shared_ptr<Decoded>& decoded() const { return decoded_; }
    // Puts the play on its voice, with its level and pan, before it starts.
    void takeVoice(int voice) {
        voice_ = voice;
        applyVolumeAndPan();
    }
    void end() { finish(); }
    void drop() { abandon(); }

protected:
    void applyVolumeAndPan() override {
        if (voice_ < 0) {
            return;  // still waiting for its decode: remembered, applied when it starts
        }
        int level = static_cast<int>(std::lround(std::clamp(volume(), 0.0, 1.0) * MIX_MAX_VOLUME));
        mix_.Volume(voice_, level);
        double p = pan();
        auto left = static_cast<Uint8>(std::lround(255.0 * (p <= 0.0 ? 1.0 : 1.0 - p)));
        auto right = static_cast<Uint8>(std::lround(255.0 * (p >= 0.0 ? 1.0 : 1.0 + p)));
        mix_.SetPanning(voice_, left, right);
    }
    void halt() override {
        if (voice_ >= 0) {
            mix_.HaltChannel(voice_);
        }
    }

private:
    const MixerLibrary& mix_;
    int voice_ = -1;
    std::shared_ptr<Decoded> decoded_;  // keeps the chunk alive while it plays
};

SdlAudioDevice::SdlAudioDevice(int voices, int frequency)
    : mix_(MixerLibrary::get()), generation_(nextGeneration()) {
    if (gOpen) {
        throw std::runtime_error("An SDL audio device is already open");
    }
    const auto& sdl = SdlLibrary::get();
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL audio: ") + sdl.GetError());
    }
    if (mix_.OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string message = std::string("Cannot open the audio device: ") + sdl.GetError();
        sdl.QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error(message);
    }
    int got = mix_.AllocateChannels(std::max(1, voices));
    voices_.resize(static_cast<std::size_t>(std::max(0, got)));
    gOpen = true;
    decoder_ = std::thread([this] { decodeLoop(); });
}

SdlAudioDevice::~SdlAudioDevice() {
    {
        std::lock_guard lock(decodeMutex_);
        stopping_ = true;
        decodeJobs_.clear();
    }
    decodeWake_.notify_all();
    decoder_.join();  // a decode under way ends first: the mixer closes after it
    for (auto& c : voices_) {
        if (c) {
            c->drop();
        }
    }
    for (auto& c : waiting_) {
        c->drop();
    }
    voices_.clear();
    ended_.clear();
    waiting_.clear();
    mix_.HaltChannel(-1);
    mix_.CloseAudio();
    SdlLibrary::get().QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

std::shared_ptr<SdlAudioDevice::Decoded> SdlAudioDevice::decodeOf(const Sound& sound) {
    std::lock_guard lock(decodeMutex_);
    auto existing = std::static_pointer_cast<Decoded>(sound.deviceData());
    if (existing && existing->generation == generation_) {
        return existing;
    }
    auto decoded = std::make_shared<Decoded>(generation_);
    sound.setDeviceData(decoded);
    decodeJobs_.push_back(DecodeJob{decoded, sound.bytes(), sound.length(), ++decodeOrder_});
    decodeWake_.notify_one();
    return decoded;
}

void SdlAudioDevice::decodeLoop() {
    const auto& sdl = SdlLibrary::get();
    std::unique_lock lock(decodeMutex_);
    while (true) {
        decodeWake_.wait(lock, [this] { return stopping_ || !decodeJobs_.empty(); });
        if (stopping_) {
            return;
        }
        // The shortest sound first (then the oldest ask): effects are not held behind a long music.
        auto next =
            std::min_element(decodeJobs_.begin(), decodeJobs_.end(), [](const auto& a, const auto& b) {
                return a.seconds != b.seconds ? a.seconds < b.seconds : a.order < b.order;
            });
        DecodeJob job = std::move(*next);
        decodeJobs_.erase(next);
        auto decoded = job.decoded.lock();
        if (!decoded) {
            continue;
        }
        ++decoding_;
        lock.unlock();
        SDL_RWops* rw = sdl.RWFromConstMem(job.bytes.data(), static_cast<int>(job.bytes.size()));
        Mix_Chunk* chunk = rw != nullptr ? mix_.LoadWAV_RW(rw, 1) : nullptr;
        decoded->rank.store(++decodesFinished_, std::memory_order_relaxed);
        if (chunk != nullptr) {
            decoded->chunk = chunk;
            decoded->publish(Decoded::Ready);
        } else {
            decoded->error = sdl.GetError();
            decoded->publish(Decoded::Failed);
        }
        decoded.reset();  // a sound released meanwhile frees its chunk here, not under the lock
        job.bytes.clear();
        lock.lock();
        --decoding_;
    }
}

std::size_t SdlAudioDevice::decodesPending() const {
    std::lock_guard lock(decodeMutex_);
    return decodeJobs_.size() + decoding_;
}

bool SdlAudioDevice::isDecoded(const Sound& sound) const {
    auto decoded = std::static_pointer_cast<Decoded>(sound.deviceData());
    return decoded && decoded->generation == generation_ && decoded->state() == Decoded::Ready;
}

unsigned SdlAudioDevice::decodeRank(const Sound& sound) const {
    auto decoded = std::static_pointer_cast<Decoded>(sound.deviceData());
    if (!decoded || decoded->generation != generation_ || decoded->state() == Decoded::Pending) {
        return 0;
    }
    return decoded->rank.load(std::memory_order_relaxed);
}

void SdlAudioDevice::prepare(const Sound& sound) {
    decodeOf(sound);
}

bool SdlAudioDevice::start(const std::shared_ptr<Channel>& channel) {
    // Take a free voice ourselves and give it its level and pan before it starts, so no buffer is mixed
    // at the previous play's volume. Only this thread starts plays, so a free voice stays free.
    int voice = -1;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (mix_.Playing(static_cast<int>(i)) == 0) {
            voice = static_cast<int>(i);
            break;
        }
    }
    if (voice < 0) {
        return false;
    }
    // A play we had not reaped yet ended on that voice.
    if (auto& previous = voices_[static_cast<std::size_t>(voice)]; previous) {
        if (previous->isPlaying()) {
            ended_.push_back(previous);
        }
        previous.reset();
    }
    channel->takeVoice(voice);
    int repeats = std::max(1, channel->loops()) - 1;
    if (mix_.PlayChannelTimed(voice, channel->decoded()->chunk, repeats, -1) < 0) {
        audioLog().warning("cannot play " + channel->sound()->name() + ": " + SdlLibrary::get().GetError());
        return false;
    }
    voices_[static_cast<std::size_t>(voice)] = channel;
    return true;
}

std::shared_ptr<SoundChannel> SdlAudioDevice::play(const std::shared_ptr<Sound>& sound, double volume,
                                                   double pan, int loops) {
    if (!sound) {
        return nullptr;
    }
    auto decoded = decodeOf(*sound);
    const auto state = decoded->state();
    if (state == Decoded::Failed) {
        audioLog().warning("cannot decode " + sound->name() + ": " + decoded->error);
        return nullptr;
    }
    auto channel = std::make_shared<Channel>(mix_, decoded, sound, volume, pan, loops);
    if (state == Decoded::Pending) {
        waiting_.push_back(channel);
        return channel;
    }
    if (!start(channel)) {
        channel->drop();
        return nullptr;
    }
    return channel;
}

void SdlAudioDevice::update(double) {
    for (auto& slot : voices_) {
        if (!slot) {
            continue;
        }
        if (!slot->isPlaying()) {
            slot.reset();  // stopped by its owner
        } else if (mix_.Playing(slot->voice()) == 0) {
            ended_.push_back(slot);
            slot.reset();
        }
    }
    // Plays whose decode has finished start now; one whose decode failed, or that finds no voice, ends.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& channel : waiting) {
        if (!channel->isPlaying()) {
            continue;  // stopped while it waited
        }
        const auto state = channel->decoded()->state();
        if (state == Decoded::Pending) {
            waiting_.push_back(channel);
        } else if (state == Decoded::Failed) {
            audioLog().warning("cannot decode " + channel->sound()->name() + ": " +
                               channel->decoded()->error);
            ended_.push_back(channel);
        } else if (!start(channel)) {
            ended_.push_back(channel);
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
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& channel : waiting) {
        channel->stop();
    }
    for (auto& channel : ended_) {
        channel->drop();
    }
    ended_.clear();
}

}  // namespace fw
