#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "sound/ISoundManager.h"

namespace fw {
class AudioDevice;
class Juggler;
class Sound;
class SoundChannel;
}  // namespace fw

namespace zindo {

// Plays every sound of the game. Sounds are bound to tags; a tag names one sound or a family of
// variants, one of which is picked at random on each play. Every play gets an id (1, 2, 3, ... never
// reused) by which it is stopped or faded. One play is the music: it loops, and a change of music
// cross-fades over one second. The mute silences every channel without stopping it.
//
// The engine is wired by the application: the audio device that plays, the framework's main clock that
// carries the fades (so they stand still while the application is in the background) and the random
// source of the family picks.
class SoundEngine : public ISoundManager {
    struct Token {};

public:
    struct PlayRecord {
        std::shared_ptr<fw::SoundChannel> channel;
        double volume = 1.0;  // the play's own volume; fades change it
        std::string tag;
    };

    // The one engine, made on first use.
    static SoundEngine& instance();
    // Only instance() can make one; a second construction throws.
    explicit SoundEngine(Token);
    ~SoundEngine() override;
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    void setAudioDevice(fw::AudioDevice* device) { device_ = device; }
    fw::AudioDevice* audioDevice() const { return device_; }
    void setJuggler(fw::Juggler* juggler) { juggler_ = juggler; }
    // The random source of the family picks; nullptr: the engine's own (seed 1).
    void setRandom(fw::Random* random) { random_ = random; }

    void registerSound(const std::string& tag, std::shared_ptr<fw::Sound> sound,
                       bool multiple = false) override;
    void unregisterSound(const std::string& tag) override;
    bool hasSoundRegistered(const std::string& tag) const;
    // The sounds bound to a tag (one, or the family in order); empty when unbound.
    std::vector<std::shared_ptr<fw::Sound>> registeredSounds(const std::string& tag) const;

    std::int32_t playSound(const std::string& tag, double volume = 1.0, int repetitions = 1,
                           double panning = 0.0) override;
    // The music always plays centred: `panning` is accepted and ignored.
    void playMusic(const std::string& tag, double volume = 1.0, double panning = 0.0) override;
    void stopMusic(double fadeDuration = 0.0);
    void stopSound(std::int32_t id);
    void stopAllSound(bool stopMusic = false, double fadeDuration = 0.0);
    bool soundIsPlaying(std::int32_t id) const;
    void changeSoundVolume(std::int32_t id, double volume);
    void setGlobalVolume(double volume);
    double globalVolume() const { return globalVolume_; }
    void tweenVolume(std::int32_t id, double volume = 0.0, double tweenDuration = 2.0,
                     bool removeOnComplete = false);

    void muteEngine();
    void unmuteEngine();
    bool muted() const { return muted_; }

    const std::map<std::int32_t, std::shared_ptr<PlayRecord>>& playingSounds() const {
        return playingSounds_;
    }
    std::int32_t getMusicID() const { return musicID_; }
    std::string getMusicTag() const;

    // Stops every play and forgets every tag; ids start again from 1. The application calls it when it
    // ends; tests call it between cases.
    void purge();

private:
    bool isBound(const std::string& tag) const;
    void onChannelComplete(const fw::SoundChannel* channel);
    void applyVolume(PlayRecord& record) const;
    fw::Random& random();

    fw::AudioDevice* device_ = nullptr;
    fw::Juggler* juggler_ = nullptr;
    fw::Random* random_ = nullptr;
    fw::Random ownRandom_{1};
    std::map<std::string, std::vector<std::shared_ptr<fw::Sound>>> registeredSounds_;
    std::map<std::int32_t, std::shared_ptr<PlayRecord>> playingSounds_;
    std::map<const fw::SoundChannel*, std::int32_t> idBySoundChannel_;
    std::int32_t idCount_ = 0;
    bool muted_ = false;
    double globalVolume_ = 1.0;
    std::int32_t musicID_ = -1;
};

}  // namespace zindo
