#include "platform/backend/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/assets/AssetManager.h"

namespace fw {
namespace {

// SDL's dummy driver plays in real time without a sound card, so a 0.1 s sound ends by itself.
TEST(SdlAudioDeviceTest, PlaysDecodesAndReportsCompletionOnTheMainThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device(4);
    auto sound = Sound::fromFile(std::string(ZINDO_FIXTURES_DIR) + "/media/sounds/beep.wav");
    device.prepare(*sound);
    EXPECT_TRUE(sound->deviceData());

    int completes = 0;
    auto channel = device.play(sound, 0.5, 0.25);
    ASSERT_TRUE(channel);
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completes; });
    channel->setVolume(0.2);
    auto stopped = device.play(sound);
    ASSERT_TRUE(stopped);
    int stoppedCompletes = 0;
    stopped->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++stoppedCompletes; });
    stopped->stop();

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (completes == 0 && std::chrono::steady_clock::now() < deadline) {
        device.update(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(stoppedCompletes, 0);
    device.update(0.01);
    EXPECT_EQ(completes, 1);

    // Four voices: a fifth play at once gets none.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(device.play(sound, 1.0, 0.0, 100));
    }
    EXPECT_EQ(device.play(sound), nullptr);
    device.stopAll();
    EXPECT_TRUE(device.play(sound));
}

// The asset manager decodes on its worker threads through the device: the game's baked MP3s, when built.
TEST(SdlAudioDeviceTest, DecodesTheBakedSoundsOnTheLoadersThreads) {
    const std::string audio = std::string(ZINDO_APP_DIR) + "/audio";
    if (!std::filesystem::exists(audio + "/theme.mp3")) {
        GTEST_SKIP() << "no baked sounds in " << audio;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device(4);
    AssetManager assets;
    assets.setAudioDevice(&device);
    assets.enqueue(audio);
    assets.loadQueueNow();
    EXPECT_TRUE(assets.errors().empty());
    auto names = assets.getSoundNames();
    ASSERT_GE(names.size(), 3u);
    for (const auto& name : names) {
        auto sound = assets.getSound(name);
        EXPECT_EQ(sound->format(), Sound::Format::Mp3) << name;
        EXPECT_TRUE(sound->deviceData()) << name << " was not decoded";
    }
    auto theme = device.play(assets.getSound("theme"), 0.3, 0.0, 99999);
    ASSERT_TRUE(theme);
    EXPECT_TRUE(theme->isPlaying());
}

}  // namespace
}  // namespace fw
