/*
 * Turns tags into running sound channels and keeps a record of each play until it ends or is
 * stopped. playSound() picks a sound, starts a channel on the device and files the play twice: by
 * id for callers, and by channel address for the completion event. Both maps must change together.
 * Music is an ordinary play whose id is also held in musicID_. Fades are tweens on a play's own
 * volume, which applyVolume() combines with the global volume and the mute.
 */
#include "sound/SoundEngine.h"

#include <sstream>
#include <stdexcept>

#include "debug/Debug.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"

namespace zindo {

namespace {

bool engineMade = false;

std::string numberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

SoundEngine& SoundEngine::instance() {
    static SoundEngine engine{Token{}};
    return engine;
}

SoundEngine::SoundEngine(Token) {
    // The flag is not cleared again, so a second engine cannot be made even after the first is
    // destroyed.
    if (engineMade) {
        throw std::logic_error(
            "A SoundEngine instance is already created, get it using SoundEngine.instance");
    }
    engineMade = true;
}

SoundEngine::~SoundEngine() {
    // Each channel's listener captures `this`, so it is taken off before the stop.
    for (auto& [id, record] : playingSounds_) {
        record->channel->removeEventListenersOf(this);
        record->channel->stop();
    }
}

fw::Random& SoundEngine::random() {
    return random_ ? *random_ : ownRandom_;
}

bool SoundEngine::isBound(const std::string& tag) const {
    auto it = registeredSounds_.find(tag);
    return it != registeredSounds_.end() && !it->second.empty() && it->second.front() != nullptr;
}

void SoundEngine::registerSound(const std::string& tag, std::shared_ptr<fw::Sound> sound, bool multiple) {
    if (!sound) {
        Debug::log("This sound is null : " + tag);
    }
    // Without `multiple` the first binding wins; with it, the sound joins the family that
    // playSound() draws from.
    if (isBound(tag)) {
        if (multiple) {
            registeredSounds_[tag].push_back(std::move(sound));
        } else {
            Debug::log("This sound is already registered " + tag);
        }
        return;
    }
    registeredSounds_[tag] = {std::move(sound)};
}

void SoundEngine::unregisterSound(const std::string& tag) {
    if (!isBound(tag)) {
        Debug::log("This sound is not registered " + tag);
    }
    // Ids are collected first because stopSound() erases from the map being walked.
    std::vector<std::int32_t> ids;
    for (const auto& [id, record] : playingSounds_) {
        if (record->tag == tag) {
            ids.push_back(id);
        }
    }
    for (auto id : ids) {
        stopSound(id);
    }
    registeredSounds_.erase(tag);
}

bool SoundEngine::hasSoundRegistered(const std::string& tag) const {
    return isBound(tag);
}

std::vector<std::shared_ptr<fw::Sound>> SoundEngine::registeredSounds(const std::string& tag) const {
    auto it = registeredSounds_.find(tag);
    if (it == registeredSounds_.end()) {
        return {};
    }
    return it->second;
}

// Returns -1 when nothing was started; real ids begin at 1.
std::int32_t SoundEngine::playSound(const std::string& tag, double volume, int repetitions, double panning) {
    auto it = registeredSounds_.find(tag);
    if (it == registeredSounds_.end() || it->second.empty()) {
        return -1;
    }
    const auto& sounds = it->second;
    std::shared_ptr<fw::Sound> sound = sounds.front();
    if (sounds.size() > 1) {
        // Scales the draw to an index: 0.7 with three sounds gives about 2.1, so index 2. The
        // clamp below would keep even a draw of 1.0 inside the list.
        auto index = static_cast<std::size_t>(random().nextDouble() * static_cast<double>(sounds.size()));
        sound = sounds[index < sounds.size() ? index : sounds.size() - 1];
    }
    if (!sound || !device_) {
        return -1;
    }
    auto channel = device_->play(sound, muted_ ? 0.0 : volume, panning, repetitions);
    if (!channel) {
        return -1;
    }
    const fw::SoundChannel* key = channel.get();
    // The lambda holds the bare address, used only as a lookup key. Holding the shared pointer
    // would let the channel own a listener that owns the channel.
    channel->addEventListener(fw::SoundChannel::SOUND_COMPLETE, fw::ListenerKey(this, "onChannelComplete"),
                              [this, key](fw::Event&) { onChannelComplete(key); });
    ++idCount_;
    auto record = std::make_shared<PlayRecord>();
    record->channel = std::move(channel);
    // Keeps the requested volume even when the play starts muted, so unmuteEngine() can bring it
    // back.
    record->volume = volume;
    record->tag = tag;
    playingSounds_[idCount_] = std::move(record);
    idBySoundChannel_[key] = idCount_;
    return idCount_;
}

void SoundEngine::onChannelComplete(const fw::SoundChannel* channel) {
    auto it = idBySoundChannel_.find(channel);
    if (it == idBySoundChannel_.end()) {
        return;
    }
    auto id = it->second;
    idBySoundChannel_.erase(it);
    auto record = playingSounds_.find(id);
    if (record != playingSounds_.end()) {
        // Keep the channel alive until its own dispatch has returned.
        auto keep = record->second;
        keep->channel->removeEventListenersOf(this);
        playingSounds_.erase(record);
    }
}

// If the same tag is still playing it is left alone, volume included. Otherwise the old music
// fades to 0, which ends in stopSound(), while the new one fades in from 0. With no music playing,
// the new one starts at `volume` at once.
void SoundEngine::playMusic(const std::string& tag, double volume, double) {
    bool fadeIn = false;
    if (musicID_ != -1 && playingSounds_.count(musicID_) != 0) {
        if (playingSounds_.at(musicID_)->tag == tag) {
            return;
        }
        tweenVolume(musicID_, 0.0, 1.0);
        fadeIn = true;
    }
    musicID_ = playSound(tag, fadeIn ? 0.0 : volume, 99999);
    if (fadeIn && musicID_ != -1) {
        tweenVolume(musicID_, volume, 1.0);
    }
}

void SoundEngine::stopMusic(double fadeDuration) {
    if (musicID_ == -1 || playingSounds_.count(musicID_) == 0) {
        return;
    }
    auto id = musicID_;
    // Cleared before the fade, so a playMusic() during it does not take the fading play for the
    // current music.
    musicID_ = -1;
    if (fadeDuration > 0) {
        tweenVolume(id, 0.0, fadeDuration);
    } else {
        stopSound(id);
    }
}

void SoundEngine::stopSound(std::int32_t id) {
    auto it = playingSounds_.find(id);
    if (it == playingSounds_.end()) {
        return;
    }
    if (musicID_ == id) {
        musicID_ = -1;
    }
    // Copied before the erase, which could otherwise drop the last owner of the channel used
    // below.
    auto record = it->second;
    playingSounds_.erase(it);
    idBySoundChannel_.erase(record->channel.get());
    record->channel->removeEventListenersOf(this);
    record->channel->stop();
}

void SoundEngine::stopAllSound(bool stopMusicToo, double fadeDuration) {
    if (stopMusicToo) {
        stopMusic(fadeDuration);
    }
    std::vector<std::int32_t> ids;
    for (const auto& [id, record] : playingSounds_) {
        ids.push_back(id);
    }
    for (auto id : ids) {
        stopSound(id);
    }
}

bool SoundEngine::soundIsPlaying(std::int32_t id) const {
    return playingSounds_.count(id) != 0;
}

void SoundEngine::applyVolume(PlayRecord& record) const {
    // Mute wins; otherwise a play at 0.5 under a global volume of 0.8 sounds at 0.4.
    record.channel->setVolume(muted_ ? 0.0 : record.volume * globalVolume_);
}

void SoundEngine::changeSoundVolume(std::int32_t id, double volume) {
    auto it = playingSounds_.find(id);
    if (it == playingSounds_.end()) {
        return;
    }
    it->second->volume = volume;
    applyVolume(*it->second);
}

void SoundEngine::setGlobalVolume(double volume) {
    if (volume < 0 || volume > 1) {
        Debug::log("The global value given as argument is not valide => " + numberText(volume));
    }
    globalVolume_ = volume;
    for (auto& [id, record] : playingSounds_) {
        applyVolume(*record);
    }
}

void SoundEngine::tweenVolume(std::int32_t id, double volume, double tweenDuration, bool removeOnComplete) {
    auto it = playingSounds_.find(id);
    if (it == playingSounds_.end()) {
        return;
    }
    std::shared_ptr<PlayRecord> record = it->second;
    std::weak_ptr<PlayRecord> weak = record;
    // The callback holds the play weakly. Once locked, `alive` keeps the record, and the tag
    // passed by reference, valid while unregisterSound() erases the play.
    auto finish = [this, id, weak, volume, removeOnComplete] {
        auto alive = weak.lock();
        if (!alive) {
            return;
        }
        if (removeOnComplete) {
            unregisterSound(alive->tag);
        } else if (volume == 0.0) {
            stopSound(id);
        }
    };
    // Without a clock or a duration the end state is applied at once, including the stop or the
    // unregistering.
    if (!juggler_ || tweenDuration <= 0) {
        record->volume = volume;
        applyVolume(*record);
        finish();
        return;
    }
    // One fade per play: an older tween on the same volume would fight the new one.
    juggler_->removeTweens(record.get());
    auto tween = fw::Tween::create(record, tweenDuration);
    PlayRecord* raw = record.get();
    tween->animate([raw] { return raw->volume; },
                   [this, raw](double v) {
                       raw->volume = v;
                       applyVolume(*raw);
                   },
                   volume);
    tween->onComplete(finish);
    juggler_->add(tween);
}

void SoundEngine::muteEngine() {
    muted_ = true;
    // Setting the same global volume again re-applies the volume of every play, now with the mute
    // in force.
    setGlobalVolume(globalVolume_);
}

void SoundEngine::unmuteEngine() {
    muted_ = false;
    setGlobalVolume(globalVolume_);
}

std::string SoundEngine::getMusicTag() const {
    if (musicID_ == -1) {
        return "";
    }
    // A play that finished by itself leaves its id in musicID_, so this lookup can miss.
    auto it = playingSounds_.find(musicID_);
    return it == playingSounds_.end() ? "" : it->second->tag;
}

void SoundEngine::purge() {
    stopAllSound(true, 0.0);
    registeredSounds_.clear();
    playingSounds_.clear();
    idBySoundChannel_.clear();
    idCount_ = 0;
    musicID_ = -1;
}

}  // namespace zindo
