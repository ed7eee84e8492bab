/*
 * Drives an audio device that keeps a record of each play and whose time moves only through
 * update, so the tests can state exact times. A play returns a channel; what is done through it is
 * written to the play's record with the device's time. A play ends by being stopped or by running
 * out, and only the second sends the completion event.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace fw {
namespace {

std::shared_ptr<Sound> beep(const std::string& name = "beep") {
    auto s = Sound::fromFile(std::string(ZINDO_FIXTURES_DIR) + "/media/sounds/beep.wav");  // 0.1 s
    s->setName(name);
    return s;
}

TEST(RecordingAudioDeviceTest, RecordsPlaysVolumesAndStops) {
    RecordingAudioDevice device;
    // At 0.1 s a pass, this many loops last almost 10000 s, so the play can't run out by itself
    // and only stop ends it.
    auto channel = device.play(beep("theme"), 0.3, -0.5, 99999);
    ASSERT_TRUE(channel);
    device.update(0.25);
    channel->setVolume(0.1);
    channel->setVolume(0.1);  // no change, no record
    device.update(0.25);
    channel->stop();
    channel->setVolume(0.9);  // after the end: remembered by the channel only
    bool completed = false;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { completed = true; });
    // Time goes on after the stop to show that a stopped play doesn't complete later.
    device.update(1.0);

    ASSERT_EQ(device.plays().size(), 1u);
    const auto& play = *device.plays().front();
    EXPECT_EQ(play.sound, "theme");
    EXPECT_DOUBLE_EQ(play.volume, 0.3);
    EXPECT_DOUBLE_EQ(play.pan, -0.5);
    EXPECT_EQ(play.loops, 99999);
    EXPECT_DOUBLE_EQ(play.startedAt, 0.0);
    ASSERT_EQ(play.volumeChanges.size(), 1u);
    EXPECT_DOUBLE_EQ(play.volumeChanges[0].first, 0.25);
    EXPECT_DOUBLE_EQ(play.currentVolume(), 0.1);
    ASSERT_TRUE(play.stoppedAt);
    EXPECT_DOUBLE_EQ(*play.stoppedAt, 0.5);
    EXPECT_FALSE(play.completedAt);
    EXPECT_FALSE(completed);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.9);
    EXPECT_EQ(device.playingCount(), 0u);
}

TEST(RecordingAudioDeviceTest, PlaysOfKnownLengthCompleteOnceAfterTheirLoops) {
    RecordingAudioDevice device;
    int completes = 0;
    {
        // Two loops mean two passes in all: 2 x 0.1 s = 0.2 s.
        auto channel = device.play(beep(), 1.0, 0.0, 2);
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completes; });
    }  // the caller's handle is gone; the device keeps the play
    device.update(0.15);
    EXPECT_EQ(completes, 0);
    device.update(0.1);
    // The second update already passed the end at 0.25 s; this one shows that completion isn't
    // sent again. The recorded time is the true end, 0.2, not the time of the update that noticed
    // it.
    device.update(0.1);
    EXPECT_EQ(completes, 1);
    EXPECT_DOUBLE_EQ(*device.plays().front()->completedAt, 0.2);
    EXPECT_EQ(device.playingCount(), 0u);
}

TEST(RecordingAudioDeviceTest, CompletionListenersMayPlayAgainAndChannelsRunOut) {
    RecordingAudioDevice device;
    device.setChannelLimit(2);
    auto sound = beep();
    std::shared_ptr<SoundChannel> next;
    auto first = device.play(sound);
    // Starts a new play from inside the completion call, so the device has to bear a change to its
    // plays while it is reporting one.
    first->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { next = device.play(sound, 0.5); });
    auto second = device.play(sound);
    EXPECT_TRUE(second);
    EXPECT_EQ(device.play(sound), nullptr);  // both channels taken
    second->stop();
    device.complete(first);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isPlaying());
    // First, second and next; the refused play left no record.
    EXPECT_EQ(device.playsOf("beep").size(), 3u);
    device.stopAll();
    EXPECT_FALSE(next->isPlaying());
    EXPECT_TRUE(device.plays().back()->stoppedAt);
}

}  // namespace
}  // namespace fw
