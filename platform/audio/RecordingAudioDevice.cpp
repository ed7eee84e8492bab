/*
 * Simulates playback on a clock that moves only in update, writing what happens to each play into
 * a Play record. The channel and the plays_ list share that record, so results stay readable after
 * the channel has ended. active_ holds the channels that count against the limit; they leave it by
 * completing, through stopAll, or at the next play or update after their own stop.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include <algorithm>

namespace fw {

class RecordingAudioDevice::Channel : public SoundChannel {
public:
    Channel(RecordingAudioDevice* device, std::shared_ptr<Play> record, std::shared_ptr<Sound> sound,
            double volume, double pan, int loops)
        : SoundChannel(std::move(sound), volume, pan, loops), device_(device), record_(std::move(record)) {}

    const std::shared_ptr<Play>& record() const { return record_; }
    // A start at 1 s with a length of 2 s and three loops ends at 7 s; -1 means no known end, so
    // update never completes such a play.
    double endTime() const {
        double length = sound() ? sound()->length() : 0.0;
        return length > 0.0 ? record_->startedAt + length * loops() : -1.0;
    }
    void complete(double now) {
        record_->completedAt = now;
        finish();
    }
    // The device goes away: the play ends where it is, without an event.
    void drop() {
        // Handles may outlive the device; without the pointer they can no longer read its clock.
        device_ = nullptr;
        abandon();
    }

protected:
    void applyVolumeAndPan() override {
        double now = device_ != nullptr ? device_->time() : record_->startedAt;
        // Pan changes arrive here too, so the comparison keeps them from logging a volume change.
        if (record_->currentVolume() != volume()) {
            record_->volumeChanges.emplace_back(now, volume());
        }
        record_->pan = pan();
    }
    void halt() override {
        if (device_ != nullptr) {
            record_->stoppedAt = device_->time();
        }
    }

private:
    RecordingAudioDevice* device_;
    std::shared_ptr<Play> record_;
};

RecordingAudioDevice::RecordingAudioDevice() = default;

RecordingAudioDevice::~RecordingAudioDevice() {
    for (auto& channel : active_) {
        channel->drop();
    }
}

std::shared_ptr<SoundChannel> RecordingAudioDevice::play(const std::shared_ptr<Sound>& sound, double volume,
                                                         double pan, int loops) {
    if (!sound) {
        return nullptr;
    }
    // Channels that were stopped by their owner no longer count.
    std::erase_if(active_, [](const std::shared_ptr<Channel>& c) { return !c->isPlaying(); });
    if (channelLimit_ >= 0 && active_.size() >= static_cast<std::size_t>(channelLimit_)) {
        return nullptr;
    }
    auto record = std::make_shared<Play>();
    record->sound = sound->name();
    record->loops = std::max(1, loops);
    record->startedAt = time_;
    auto channel = std::make_shared<Channel>(this, record, sound, volume, pan, loops);
    // Read back from the channel because its constructor turns a NaN volume into 0 and clamps the
    // pan.
    record->volume = channel->volume();
    record->pan = channel->pan();
    plays_.push_back(record);
    active_.push_back(channel);
    return channel;
}

void RecordingAudioDevice::update(double seconds) {
    if (seconds > 0.0) {
        time_ += seconds;
    }
    // Completion listeners may start or stop plays: work on a snapshot.
    auto snapshot = active_;
    // Ended channels leave active_ before any listener runs, so a listener that starts a play
    // finds their slots free. The 1e-9 absorbs rounding: ten steps of 0.1 add up to slightly less
    // than 1.
    std::erase_if(active_, [this](const std::shared_ptr<Channel>& c) {
        double end = c->endTime();
        return !c->isPlaying() || (end >= 0.0 && end <= time_ + 1e-9);
    });
    for (auto& channel : snapshot) {
        double end = channel->endTime();
        // Checked again because an earlier listener may have stopped this channel. The record gets
        // the computed end, not the later frame time.
        if (channel->isPlaying() && end >= 0.0 && end <= time_ + 1e-9) {
            channel->complete(end);
        }
    }
}

void RecordingAudioDevice::stopAll() {
    auto snapshot = std::move(active_);
    active_.clear();
    for (auto& channel : snapshot) {
        channel->stop();
    }
}

std::vector<std::shared_ptr<RecordingAudioDevice::Play>> RecordingAudioDevice::playsOf(
    const std::string& soundName) const {
    std::vector<std::shared_ptr<Play>> out;
    for (const auto& p : plays_) {
        if (p->sound == soundName) {
            out.push_back(p);
        }
    }
    return out;
}

std::size_t RecordingAudioDevice::playingCount() const {
    return static_cast<std::size_t>(
        std::count_if(active_.begin(), active_.end(), [](const auto& c) { return c->isPlaying(); }));
}

void RecordingAudioDevice::clear() {
    stopAll();
    plays_.clear();
}

void RecordingAudioDevice::complete(const std::shared_ptr<SoundChannel>& channel) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const std::shared_ptr<Channel>& c) { return c.get() == channel.get(); });
    if (it == active_.end() || !(*it)->isPlaying()) {
        return;
    }
    // Keeps the channel alive through the dispatch once erase has dropped the device's reference.
    auto keep = *it;
    active_.erase(it);
    keep->complete(time_);
}

}  // namespace fw
