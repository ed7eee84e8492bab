#include "platform/backend/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/assets/AssetManager.h"
#include "platform/backend/sdl/MixerLibrary.h"

namespace fw {
namespace {

// Updates the device until `done` holds (five seconds at most).
template <typename Done>
void updateUntil(SdlAudioDevice& device, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        device.update(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// SDL's dummy driver plays in real time without a sound card, so a 0.1 s sound ends by itself.
TEST(SdlAudioDeviceTest, PlaysDecodesAndReportsCompletionOnTheMainThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device(4);
    auto sound = Sound::fromFile(std::string(ZINDO_FIXTURES_DIR) + "/media/sounds/beep.wav");
    device.prepare(*sound);
    EXPECT_TRUE(sound->deviceData());
    updateUntil(device, [&] { return device.decodesPending() == 0; });
    ASSERT_EQ(device.decodesPending(), 0u);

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

    updateUntil(device, [&] { return completes != 0; });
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

// The asset manager asks the device for the decodes and does not wait for them: the game's baked MP3s, when
// built, decode on the device's thread; a music asked for before its decode ends waits, then plays, and a
// click asked while that music still decodes is decoded before it.
TEST(SdlAudioDeviceTest, DecodesTheBakedSoundsBesideTheLoaderAndTheFrames) {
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
    updateUntil(device, [&] { return device.decodesPending() == 0; });
    EXPECT_EQ(device.decodesPending(), 0u);
    device.update(0.01);
    EXPECT_TRUE(theme->isPlaying());
    theme->stop();
}

TEST(SdlAudioDeviceTest, AShortSoundIsNotHeldBehindALongOne) {
    const std::string audio = std::string(ZINDO_APP_DIR) + "/audio";
    if (!std::filesystem::exists(audio + "/gameMusic.mp3")) {
        GTEST_SKIP() << "no baked sounds in " << audio;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto music = Sound::fromFile(audio + "/gameMusic.mp3");
    auto theme = Sound::fromFile(audio + "/theme.mp3");
    auto click = Sound::fromFile(audio + "/click1.mp3");
    SdlAudioDevice device(4);
    // Two musics, then a click: the click is decoded before the second music (each takes a tenth of a
    // second or more), whichever the thread had already begun.
    device.prepare(*music);
    device.prepare(*theme);
    auto themePlay = device.play(theme, 0.5, 0.0, 99999);
    ASSERT_TRUE(themePlay) << "a play waits for its decode";
    int clickEnded = 0;
    auto clickPlay = device.play(click);
    ASSERT_TRUE(clickPlay);
    clickPlay->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++clickEnded; });
    updateUntil(device, [&] { return device.isDecoded(*theme) && clickEnded != 0; });
    ASSERT_TRUE(device.isDecoded(*click));
    ASSERT_TRUE(device.isDecoded(*theme));
    // The order the thread finished them in, whatever the machine's load: at most the music it had begun
    // before the click was asked for comes first, never both.
    updateUntil(device, [&] { return device.isDecoded(*music); });
    ASSERT_TRUE(device.isDecoded(*music));
    EXPECT_GT(device.decodeRank(*click), 0u);
    EXPECT_LE(device.decodeRank(*click), 2u) << "the click waited for both musics";
    EXPECT_EQ(clickEnded, 1);
    EXPECT_TRUE(device.isDecoded(*music));
    // The theme's play, asked before its decode, is on a voice of the mixer now, and the click's is over.
    device.update(0.01);
    EXPECT_TRUE(themePlay->isPlaying());
    EXPECT_EQ(MixerLibrary::get().Playing(-1), 1);
    themePlay->stop();
    EXPECT_EQ(MixerLibrary::get().Playing(-1), 0);
}

}  // namespace
}  // namespace fw
