/*
 * Holds the state of one play and lets it end only once, by stop, finish or abandon. Setters store
 * the value and reach the device hook only while playing.
 */
#include "platform/audio/SoundChannel.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {
double clampPan(double pan) {
    // std::clamp would let NaN through.
    if (std::isnan(pan)) {
        return 0.0;
    }
    return std::clamp(pan, -1.0, 1.0);
}
}  // namespace

SoundChannel::SoundChannel(std::shared_ptr<Sound> sound, double volume, double pan, int loops)
    : sound_(std::move(sound)),
      volume_(std::isnan(volume) ? 0.0 : volume),
      pan_(clampPan(pan)),
      loops_(std::max(1, loops)) {}

SoundChannel::~SoundChannel() = default;

void SoundChannel::setVolume(double volume) {
    volume_ = std::isnan(volume) ? 0.0 : volume;
    if (playing_) {
        applyVolumeAndPan();
    }
}

void SoundChannel::setPan(double pan) {
    pan_ = clampPan(pan);
    if (playing_) {
        applyVolumeAndPan();
    }
}

void SoundChannel::stop() {
    if (!playing_) {
        return;
    }
    playing_ = false;
    halt();
}

void SoundChannel::finish() {
    if (!playing_) {
        return;
    }
    // Cleared before the dispatch, so a listener calling stop has no effect.
    playing_ = false;
    dispatchEventWith(SOUND_COMPLETE);
}

std::shared_ptr<void> SoundChannel::keepAlive() {
    // Gives null when no shared_ptr owns the channel, where shared_from_this would throw.
    return weak_from_this().lock();
}

}  // namespace fw
