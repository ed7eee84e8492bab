#pragma once

#include <memory>

#include "platform/audio/Sound.h"
#include "platform/core/EventDispatcher.h"

namespace fw {

// One play of a sound. Made by an AudioDevice; the device keeps it alive while it plays, so a caller may
// drop its handle. Volume and pan can be changed at any time, also after the play has ended (then they
// are only remembered). "soundComplete" is dispatched once, on the main thread (from the device's
// update), when the play has run to its end; stop() ends it silently, without the event.
class SoundChannel : public EventDispatcher, public std::enable_shared_from_this<SoundChannel> {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    ~SoundChannel() override;

    const std::shared_ptr<Sound>& sound() const { return sound_; }
    int loops() const { return loops_; }
    bool isPlaying() const { return playing_; }

    // 1 is the sound's own level; values are passed on unclamped (a device may saturate above 1).
    double volume() const { return volume_; }
    void setVolume(double volume);
    // -1 full left, 0 centre, 1 full right; clamped to that range.
    double pan() const { return pan_; }
    void setPan(double pan);

    void stop();

protected:
    SoundChannel(std::shared_ptr<Sound> sound, double volume, double pan, int loops);

    // Pass the current volume and pan on to the mixer (only called while playing).
    virtual void applyVolumeAndPan() = 0;
    // Silence the mixer's voice (only called while playing).
    virtual void halt() = 0;

    // For devices: the play has run to its end. Clears the playing flag and dispatches "soundComplete".
    void finish();
    // For devices: the play is over without an event (its voice was taken or the device closed).
    void abandon() { playing_ = false; }

    std::shared_ptr<void> keepAlive() override;

private:
    std::shared_ptr<Sound> sound_;
    double volume_;
    double pan_;
    int loops_;
    bool playing_ = true;
};

}  // namespace fw
