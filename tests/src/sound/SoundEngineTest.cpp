/*
 * Runs the shared sound engine against a recording device, so that a test can read back the
 * volume, loops and pan of a play. The engine is one instance for the whole process, so the
 * fixture empties it and connects its own device, juggler and random source before a test, then
 * disconnects them after it. Time moves only through advance, which drives fades and sound ends
 * together. Plays are looked up by their position in the order of starting, not by the id that the
 * engine returns.
 */
#include "sound/SoundEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Juggler.h"
#include "support/TraceCapture.h"

namespace zindo {
namespace {

// The sounds share one file, so the name set here is all that tells variants apart; the family
// test counts its picks by it.
std::shared_ptr<fw::Sound> beep(const std::string& name) {
    auto s = fw::Sound::fromFile(std::string(ZINDO_FIXTURES_DIR) + "/media/sounds/beep.wav");  // 0.1 s
    s->setName(name);
    return s;
}

class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.purge();
        engine.unmuteEngine();
        engine.setGlobalVolume(1.0);
        engine.setAudioDevice(&device);
        engine.setJuggler(&juggler);
        engine.setRandom(&random);
    }
    void TearDown() override {
        // The engine outlives the fixture, so its pointers to the members below must be cleared
        // before those are destroyed. The purge comes first, while the device is still connected.
        engine.purge();
        engine.setAudioDevice(nullptr);
        engine.setJuggler(nullptr);
        engine.setRandom(nullptr);
    }
    // Moves the framework clock and the device together, in frames of 1/60 s.
    void advance(double seconds) {
        const double step = 1.0 / 60.0;
        // The small margin absorbs rounding in the summed steps, so a whole number of frames gets
        // no extra one: 0.5 s makes 30 steps. A duration between two frames is rounded up.
        for (double t = 0; t < seconds - 1e-9; t += step) {
            juggler.advanceTime(step);
            device.update(step);
        }
    }
    const fw::RecordingAudioDevice::Play& play(std::size_t index) const { return *device.plays().at(index); }

    SoundEngine& engine = SoundEngine::instance();
    fw::RecordingAudioDevice device;
    fw::Juggler juggler;
    fw::Random random{7};
};

// A refused play returns -1 and takes no id, whether the tag is unknown or no channel is free.
// After ids 1 and 2 the next success is therefore 3.
TEST_F(SoundEngineTest, PlayIdsStartAtOneAndAreNotUsedUpByFailures) {
    engine.registerSound("jump", beep("jump"));
    EXPECT_EQ(engine.playSound("nothing"), -1);
    EXPECT_EQ(engine.playSound("jump", 0.3), 1);
    EXPECT_EQ(engine.playSound("jump", 0.8), 2);
    device.setChannelLimit(2);
    EXPECT_EQ(engine.playSound("jump"), -1);  // no channel free
    EXPECT_TRUE(engine.soundIsPlaying(1));

    advance(0.2);  // a single play of 0.1 s ends by itself
    EXPECT_FALSE(engine.soundIsPlaying(1));
    EXPECT_TRUE(engine.playingSounds().empty());
    engine.stopSound(1);  // no longer running: nothing
    device.setChannelLimit(100);
    EXPECT_EQ(engine.playSound("jump"), 3);
}

TEST_F(SoundEngineTest, FamiliesFormInOrderAndPlaysPickEveryVariant) {
    test::TraceCapture trace;
    engine.registerSound("click", beep("click1"), true);
    engine.registerSound("click", beep("click2"), true);
    engine.registerSound("click", beep("click3"), true);
    // With false, a tag that already has sounds keeps its family as it is, and the refusal only
    // shows in the trace.
    engine.registerSound("click", beep("other"), false);
    auto family = engine.registeredSounds("click");
    ASSERT_EQ(family.size(), 3u);
    EXPECT_EQ(family[0]->name(), "click1");
    EXPECT_EQ(family[2]->name(), "click3");
    EXPECT_NE(trace.joined().find("This sound is already registered click"), std::string::npos);

    engine.registerSound("coin", beep("coin1"), true);
    engine.registerSound("coin", beep("coin2"), true);
    std::map<std::string, int> picks;
    for (int i = 0; i < 2000; ++i) {
        engine.playSound("coin");
        ++picks[device.plays().back()->sound];
        // The play just made is the last entry. It is ended by hand, with an update of no
        // duration, so 2000 plays neither pile up nor move the clock.
        device.complete(engine.playingSounds().rbegin()->second->channel);
        device.update(0.0);
    }
    // An even choice gives about 1000 each with a standard deviation near 22, so 900 leaves more
    // than four deviations of room.
    EXPECT_GT(picks["coin1"], 900);
    EXPECT_GT(picks["coin2"], 900);

    engine.unregisterSound("coin");
    EXPECT_FALSE(engine.hasSoundRegistered("coin"));
    engine.unregisterSound("coin");
    EXPECT_NE(trace.joined().find("This sound is not registered coin"), std::string::npos);

    engine.registerSound("ghost", nullptr);
    EXPECT_NE(trace.joined().find("This sound is null : ghost"), std::string::npos);
    EXPECT_FALSE(engine.hasSoundRegistered("ghost"));
    EXPECT_EQ(engine.playSound("ghost"), -1);
}

// Muting changes what the device hears, not the volume the engine remembers. A play begun while
// muted starts at 0, and unmuting gives it the 0.4 it asked for.
TEST_F(SoundEngineTest, MuteSilencesWithoutStoppingAndGlobalVolumeScales) {
    engine.registerSound("stick", beep("stick"));
    engine.registerSound("theme", beep("theme"));
    engine.playMusic("theme", 0.3);
    engine.muteEngine();
    EXPECT_DOUBLE_EQ(play(0).currentVolume(), 0.0);
    auto id = engine.playSound("stick", 0.4, 50);
    ASSERT_NE(id, -1);
    EXPECT_DOUBLE_EQ(play(1).volume, 0.0);
    EXPECT_TRUE(play(0).playing());

    engine.unmuteEngine();
    EXPECT_DOUBLE_EQ(play(0).currentVolume(), 0.3);
    EXPECT_DOUBLE_EQ(play(1).currentVolume(), 0.4);

    test::TraceCapture trace;
    engine.setGlobalVolume(2.0);  // traced, used all the same
    // The device gets the play's own volume times the global one: 0.4 x 2 = 0.8, and after the
    // change below 0.1 x 2 = 0.2.
    EXPECT_DOUBLE_EQ(play(1).currentVolume(), 0.8);
    EXPECT_NE(trace.joined().find("The global value given as argument is not valide => 2"),
              std::string::npos);
    engine.changeSoundVolume(id, 0.1);
    EXPECT_DOUBLE_EQ(play(1).currentVolume(), 0.2);
}

TEST_F(SoundEngineTest, MusicChangeCrossFadesOverOneSecond) {
    engine.registerSound("theme", beep("theme"));
    engine.registerSound("gameMusic", beep("gameMusic"));
    engine.playMusic("theme", 0.3);
    engine.playMusic("theme", 0.9);  // already the music: nothing changes
    ASSERT_EQ(device.plays().size(), 1u);
    EXPECT_EQ(play(0).loops, 99999);
    EXPECT_DOUBLE_EQ(play(0).currentVolume(), 0.3);

    // The tag changes at once, while both sounds run side by side for the length of the fade. The
    // loops matter, since a single 0.1 s play would end long before it.
    engine.playMusic("gameMusic", 0.3, 999);
    EXPECT_EQ(engine.getMusicTag(), "gameMusic");
    ASSERT_EQ(device.plays().size(), 2u);
    EXPECT_DOUBLE_EQ(play(1).volume, 0.0);
    EXPECT_DOUBLE_EQ(play(1).pan, 0.0);

    advance(0.5);
    EXPECT_NEAR(play(0).currentVolume(), 0.15, 0.01);
    EXPECT_NEAR(play(1).currentVolume(), 0.15, 0.01);
    EXPECT_TRUE(play(0).playing());
    // This reaches 0.95 s, just short of the end of the fade, and the next step goes to 1.05 s,
    // just past it.
    advance(0.45);
    EXPECT_TRUE(play(0).playing());
    advance(0.1);
    EXPECT_FALSE(play(0).playing());
    EXPECT_DOUBLE_EQ(play(1).currentVolume(), 0.3);
    EXPECT_TRUE(play(1).playing());
}

TEST_F(SoundEngineTest, StoppingAndUnregisteringTheMusic) {
    engine.registerSound("theme", beep("theme"));
    engine.registerSound("gameMusic", beep("gameMusic"));
    engine.playMusic("theme", 0.3);
    // The tag and id are dropped at once, though the sound itself still fades for 0.3 s. That is
    // why the next music finds nothing to cross-fade with.
    engine.stopMusic(0.3);
    EXPECT_EQ(engine.getMusicTag(), "");
    EXPECT_EQ(engine.getMusicID(), -1);
    engine.playMusic("gameMusic", 0.3);  // no current music: at once, full volume
    EXPECT_DOUBLE_EQ(play(1).volume, 0.3);
    advance(0.15);
    EXPECT_NEAR(play(0).currentVolume(), 0.15, 0.01);
    advance(0.2);
    EXPECT_FALSE(play(0).playing());

    engine.unregisterSound("gameMusic");
    EXPECT_EQ(engine.getMusicID(), -1);
    EXPECT_FALSE(play(1).playing());
    EXPECT_EQ(engine.playSound("gameMusic"), -1);
}

TEST_F(SoundEngineTest, FadeWithRemovalUnregistersTheTag) {
    engine.registerSound("rescue", beep("rescue"));
    auto id = engine.playSound("rescue", 1.0, 100);
    // The last argument removes the whole tag once the fade is over, not just this play, so the
    // sound has to be registered again below. At 100 loops the play would last about 10 s, so it
    // cannot have ended by itself.
    engine.tweenVolume(id, 0.0, 0.5, true);
    advance(0.55);
    EXPECT_FALSE(engine.hasSoundRegistered("rescue"));
    EXPECT_FALSE(engine.soundIsPlaying(id));

    engine.registerSound("rescue", beep("rescue"));
    id = engine.playSound("rescue", 1.0, 100);
    engine.tweenVolume(id, 0.5, 0.5);  // not to 0: keeps playing
    advance(0.55);
    EXPECT_TRUE(engine.soundIsPlaying(id));
    engine.stopAllSound(true);
    EXPECT_TRUE(engine.playingSounds().empty());
}

}  // namespace
}  // namespace zindo
