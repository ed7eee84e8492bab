/*
 * Runs the screen loader from a manifest of assets per screen through to the shown screen, with a
 * real navigator, asset manager and sound engine over copied sound files. A load first puts up the
 * loader screen, reads the files over several frames, waits, then shows the target and registers
 * its sounds. Time moves only through step(), so the tests count frames instead of sleeping. The
 * loader and the sound engine are shared instances, which is why they are reset around each test
 * and why init() comes before any load.
 */
#include "utils/ScreenLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/Screen.h"
#include "platform/assets/AssetManager.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/ui/ScreenNavigator.h"
#include "sound/SoundEngine.h"
#include "support/ScratchFolder.h"
#include "utils/AssetsDictionary.h"
#include "utils/ILoading.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PlainScreen : public fw::Screen {};

class RecordingLoader : public fw::Screen, public ILoading {
public:
    void update(double ratio) override { ratios.push_back(ratio); }
    // The navigator builds the loader screen itself, so a test has no instance to ask. The ratios
    // are therefore static, and SetUp() must clear them.
    static inline std::vector<double> ratios;
};

// A navigator on a stage, the real asset manager over a scratch application folder holding a few
// sounds, and the real sound engine on a recording device.
class ScreenLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordingLoader::ratios.clear();
        // One short sound is copied under every name, since the tests look at names, tags and
        // plays but not at the audio itself.
        const fs::path beep = fs::path(ZINDO_FIXTURES_DIR) / "media/sounds/beep.wav";
        fs::create_directories(folder / "audio/sub");
        for (const char* name : {"coin1", "coin2", "coin3", "jump", "theme", "sub/bell1"}) {
            fs::copy_file(beep, folder / ("audio/" + std::string(name) + ".wav"));
        }
        stage->addChild(navigator);
        navigator->addScreen("loader", fw::ScreenNavigatorItem::of<RecordingLoader>());
        for (const char* id : {"title", "game", "map", "plain"}) {
            navigator->addScreen(id, fw::ScreenNavigatorItem::of<PlainScreen>());
        }
        assets->setAssetsPerUpdate(2);  // the same frames on every run
        AssetsDictionary::init(assets);
        // The engine and the loader outlive a single test, so what an earlier one left is dropped
        // before this test's device, folder and juggler are set.
        sound.purge();
        sound.setAudioDevice(&device);
        loader.reset();
        loader.soundManager = &sound;
        loader.setApplicationFolder(folder.path());
        loader.setJuggler(&juggler);
    }
    void TearDown() override {
        // The device and the juggler are members of the fixture and die with it, while the engine
        // and the loader live on. The loader is reset and the device detached here so that neither
        // is used after that.
        loader.reset();
        sound.purge();
        sound.setAudioDevice(nullptr);
        AssetsDictionary::release();
    }
    // The type is given because the copied files are .wav; a sound without one is looked up as
    // .mp3.
    static json sound_(const std::string& name, bool family = false) {
        return {{"name", name}, {"sound", true}, {"family", family}, {"type", "wav"}};
    }
    static json playing(const std::string& name) {
        json entry = sound_(name);
        entry["play"] = true;
        return entry;
    }
    // Frames: the navigator applies changes, the asset manager hands over, the clock runs.
    void step(int frames) {
        // Each round is 1/60 s for both the stage and the juggler, so 30 rounds make half a
        // second.
        for (int i = 0; i < frames; ++i) {
            assets->update();
            stage->advanceTime(1.0 / 60.0);
            juggler.advanceTime(1.0 / 60.0);
        }
    }
    // This is the screen really on display, or an empty string if there is none. The navigator's
    // activeScreenID() changes as soon as a switch is asked for, whereas this follows with the
    // next step.
    std::string shown() const {
        auto* screen = dynamic_cast<fw::Screen*>(navigator->shownScreen().get());
        return screen ? screen->screenID() : "";
    }

    test::ScratchFolder folder{"loader"};
    std::shared_ptr<fw::Stage> stage = std::make_shared<fw::Stage>(480, 320);
    std::shared_ptr<fw::ScreenNavigator> navigator = std::make_shared<fw::ScreenNavigator>();
    std::shared_ptr<fw::AssetManager> assets = std::make_shared<fw::AssetManager>(1.0);
    fw::Juggler juggler;
    fw::RecordingAudioDevice device;
    SoundEngine& sound = SoundEngine::instance();
    ScreenLoader& loader = ScreenLoader::instance();
};

TEST_F(ScreenLoaderTest, LoadsShowsTheLoaderWaitsAndRegistersFamilies) {
    json manifest = {{"title", json::array({sound_("theme")})},
                     {"game", json::array({sound_("coin2", true), sound_("coin1", true), playing("jump"),
                                           sound_("sub/bell1", true)})}};
    loader.init(navigator, assets, manifest, "loader");
    navigator->showScreen("title");
    step(1);
    loader.loadScreen("game");
    // The loader screen is made active within the call itself, before any frame has run.
    EXPECT_EQ(navigator->activeScreenID(), "loader");
    EXPECT_TRUE(loader.isLoading());
    ASSERT_TRUE(loader.lastLoadedScreen());
    EXPECT_EQ(*loader.lastLoadedScreen(), "game");
    // Four sounds at two per update need at least two updates, so four frames are enough to reach
    // a ratio of 1.
    step(4);
    ASSERT_FALSE(RecordingLoader::ratios.empty());
    EXPECT_DOUBLE_EQ(RecordingLoader::ratios.back(), 1.0);
    EXPECT_EQ(shown(), "loader");
    step(20);  // 1/3 s: still waiting
    EXPECT_EQ(shown(), "loader");
    // The files are all loaded by now, yet the sounds are registered only after the wait.
    EXPECT_FALSE(sound.hasSoundRegistered("coin"));
    // This brings the count to 30 frames since loadScreen(), which is 0.5 s.
    step(6);
    EXPECT_EQ(shown(), "game");
    // "coin2" came first and binds alone; "coin1", finding the tag bound, leaves it so.
    auto coin = sound.registeredSounds("coin");
    ASSERT_EQ(coin.size(), 1u);
    EXPECT_EQ(coin[0]->name(), "coin2");
    // A folder part: the asset is "bell1", its family tag "bell"; the file was read from audio/sub/.
    EXPECT_TRUE(assets->hasSound("bell1"));
    EXPECT_TRUE(sound.hasSoundRegistered("bell"));
    // "theme" went with the title; "jump", marked to play, started at 0.5 once registered.
    EXPECT_FALSE(assets->hasSound("theme"));
    ASSERT_EQ(device.playsOf("jump").size(), 1u);
    EXPECT_DOUBLE_EQ(device.playsOf("jump")[0]->volume, 0.5);

    // Unloading undoes both halves of the load: the tags in the sound engine and the sounds in the
    // asset manager. It also forgets the target, so a later load of "game" is not taken for a
    // repeat.
    loader.unloadLastLoadedScreen();
    EXPECT_FALSE(loader.lastLoadedScreen().has_value());
    EXPECT_FALSE(sound.hasSoundRegistered("coin"));
    EXPECT_FALSE(sound.hasSoundRegistered("jump"));
    EXPECT_FALSE(assets->hasSound("coin2") || assets->hasSound("bell1"));
}

TEST_F(ScreenLoaderTest, SwitchesWithNothingToLoadOrToTheLastTargetShowAtOnce) {
    // Both groups hold the same single sound, so going from one to the other leaves nothing to
    // load.
    json manifest = {{"title", json::array({sound_("theme")})}, {"map", json::array({sound_("theme")})}};
    loader.init(navigator, assets, manifest, "loader");
    navigator->showScreen("title");
    step(1);
    loader.loadScreen("map");  // groups equal: loader and map in one call
    EXPECT_EQ(navigator->activeScreenID(), "map");
    step(1);
    EXPECT_EQ(shown(), "map");
    // No ratio was reported, so the loading steps were skipped altogether.
    EXPECT_TRUE(RecordingLoader::ratios.empty());

    // This switch goes straight to the navigator, so the loader still has "map" as its last
    // target.
    navigator->showScreen("plain");
    step(1);
    loader.loadScreen("map");  // the last target: only shown again
    EXPECT_EQ(navigator->activeScreenID(), "map");
    ASSERT_TRUE(loader.lastLoadedScreen());
    // Showing the last target again must not unload it, as its assets are still needed. No
    // unloaded screen at all is fine too.
    EXPECT_FALSE(loader.lastUnloadedScreen().has_value() && *loader.lastUnloadedScreen() == "map");
}

TEST_F(ScreenLoaderTest, MisuseAndBadManifestsFailWithTheirMessages) {
    json manifest = {{"title", json::array({sound_("theme")})}, {"game", json::array({nullptr})}};
    loader.init(navigator, assets, manifest, "loader");
    navigator->showScreen("title");
    step(1);
    // The inner catch checks the message and rethrows, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                loader.loadScreen(std::string());
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "No screen to load");
                throw;
            }
        },
        std::invalid_argument);
    try {
        loader.loadScreen("game");
        // Reached only if loadScreen() returns; it records a failure without throwing, so the
        // catch below does not hide it.
        ADD_FAILURE() << "a null entry must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "You have a null asset, check your _assetsByScreen");
    }

    loader.loaderScreenID = "plain";
    // The group with the null entry is replaced first, or the load would fail on that entry
    // instead of on the loader screen.
    loader.setAssetsForScreen("game", json::array({sound_("jump")}));
    try {
        loader.loadScreen("game");
        ADD_FAILURE() << "a loader screen must implement ILoading";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The loaderScreen must implement ILoading");
    }
}

TEST_F(ScreenLoaderTest, GroupEditsWorkOnTheLoadersOwnCopy) {
    json manifest = {{"game", json::array({sound_("jump"), sound_("coin1", true), sound_("jump")})}};
    loader.init(navigator, assets, manifest);
    loader.addAssetForScreen("game", sound_("coin2", true));
    // Every entry of that name goes, not just the first: 3 + 1 added - 2 "jump" leaves "coin1" and
    // "coin2". Removing an unknown name does nothing.
    loader.removeAssetForScreen("game", "jump");
    loader.removeAssetForScreen("game", "absent");
    ASSERT_EQ(loader.assetsByScreen().at("game").size(), 2u);
    EXPECT_EQ(loader.assetsByScreen().at("game")[0].at("name"), "coin1");
    EXPECT_EQ(manifest.at("game").size(), 3u);  // the caller's object is untouched

    // Paths and tags: a sound marked as an atlas too is a sound; the extension defaults by kind.
    loader.scaleFactor = 2;
    // The scale factor of 2 has no part in a sound's path; it only picks the "2x" folder for
    // textures and atlases.
    EXPECT_EQ(loader.soundPath({{"name", "coin1"}, {"sound", true}, {"atlas", true}}),
              (folder.path() / "audio/coin1.mp3").string());
    auto atlas = loader.atlasPaths({{"name", "gamesheet"}, {"atlas", true}});
    EXPECT_EQ(atlas[0], (folder.path() / "textures/2x/gamesheet.png").string());
    EXPECT_EQ(atlas[1], (folder.path() / "textures/2x/gamesheet.xml").string());
    loader.globalAssetsPath = "/data/pack";
    // Once set, globalAssetsPath takes the place of the application folder as the root. A folder
    // inside the name is kept in the path.
    EXPECT_EQ(loader.texturePath({{"name", "bg/sky"}, {"type", "jpg"}}), "/data/pack/textures/2x/bg/sky.jpg");
    // The tag drops the folder, and for a family also the number at the end, so "fx/coin3" gives
    // "coin". Without the family mark the number stays.
    EXPECT_EQ(ScreenLoader::soundTag({{"name", "fx/coin3"}, {"family", true}}), "coin");
    EXPECT_EQ(ScreenLoader::soundTag({{"name", "coin3"}}), "coin3");
    // Within a family, number 3 is a further variant and number 1 is not.
    EXPECT_TRUE(ScreenLoader::isFurtherVariant({{"name", "coin3"}, {"family", true}}));
    EXPECT_FALSE(ScreenLoader::isFurtherVariant({{"name", "coin1"}, {"family", true}}));
}

TEST(ScreenTest, NavigatorItemsPairEventTypesWithHandlersAndIgnoreALoneType) {
    int calls = 0;
    auto item = Screen::createScreenNavigatorItem<PlainScreen>(
        "map", [&calls](fw::Event&) { ++calls; }, "game");
    ASSERT_EQ(item.events().size(), 1u);
    ASSERT_TRUE(item.events().count("map"));
    fw::Event e("map");
    // std::get throws if the entry holds anything but a handler, so this also checks the kind of
    // the stored event.
    std::get<fw::ScreenNavigatorItem::Handler>(item.events().at("map"))(e);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<PlainScreen>(item.makeScreen()));
}

}  // namespace
}  // namespace zindo
