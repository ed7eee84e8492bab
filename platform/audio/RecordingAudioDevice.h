#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace fw {

// An audio device that plays nothing and records every play: which sound, at which volume and pan, how
// many times, when it started, every later volume change and when it stopped or completed. Its clock is
// the time passed to update(). A play of a sound whose length is known completes by itself once
// length x loops has passed; complete() ends any play at once (for sounds of unknown length).
class RecordingAudioDevice : public AudioDevice {
public:
    struct Play {
        std::string sound;
        double volume = 1.0;  // at the start
        double pan = 0.0;
        int loops = 1;
        double startedAt = 0.0;
        std::optional<double> stoppedAt;                       // by stop() or stopAll()
        std::optional<double> completedAt;                     // ran to its end ("soundComplete" dispatched)
        std::vector<std::pair<double, double>> volumeChanges;  // (time, volume) after the start
        // The current volume: the last change, or the starting volume.
        double currentVolume() const { return volumeChanges.empty() ? volume : volumeChanges.back().second; }
        bool playing() const { return !stoppedAt && !completedAt; }
    };

    RecordingAudioDevice();
    ~RecordingAudioDevice() override;

    std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, double volume = 1.0,
                                       double pan = 0.0, int loops = 1) override;
    void update(double seconds) override;
    void stopAll() override;

    // Every play so far, in order.
    const std::vector<std::shared_ptr<Play>>& plays() const { return plays_; }
    std::vector<std::shared_ptr<Play>> playsOf(const std::string& soundName) const;
    std::size_t playingCount() const;
    double time() const { return time_; }
    void clear();

    // At most `limit` plays at once; further plays get no channel. Negative: no limit (the default).
    void setChannelLimit(int limit) { channelLimit_ = limit; }
    // Ends a play as if it had run to its end (dispatches "soundComplete" at once).
    void complete(const std::shared_ptr<SoundChannel>& channel);

private:
    class Channel;

    double time_ = 0.0;
    int channelLimit_ = -1;
    std::vector<std::shared_ptr<Play>> plays_;
    std::vector<std::shared_ptr<Channel>> active_;
};

}  // namespace fw
