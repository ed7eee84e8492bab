/*
 * Checks the way from the asset manifest to the first shown screen: reading the manifest at both
 * resolutions, the first load queue, the loader screen, then a whole start-up without a window.
 * The last test runs StoryApp, which joins engine, device, storage and services into the
 * environment the application starts from. Each engine frame there also moves a hand-driven clock
 * and pumps the main loop, so waiting means advancing frames. The pop-up manager and main loop are
 * shared instances that StoryApp clears when it ends; the pacer is another, which the test itself
 * resets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "ZindohopStory.h"
#include "display/ProgressBar.h"
#include "mobile/advert/InterstitialPacer.h"
#include "orvid/AppEnvironment.h"
#include "platform/assets/AssetManager.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Random.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/services/LocalServices.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "screens/LoaderScreen.h"
#include "story/StoryContext.h"
#include "support/ScratchFolder.h"
#include "utils/Assets.h"
#include "utils/ScreenLoader.h"
#include "utils/T.h"
#include "utils/TranslationSet.h"

namespace zindo::story {
namespace {

using nlohmann::json;

// Keeps the group's order and any repeats, so comparing the result checks the sequence of the
// files as well as their presence.
std::vector<std::string> names(const json& group) {
    std::vector<std::string> out;
    for (const auto& entry : group) {
        out.push_back(entry["name"]);
    }
    return out;
}

TEST(StoryManifestTest, HighDefinitionAppendsEachGroupsTwoTimesGroup) {
    const std::string text = R"({"title": [{"name": "storysheet"}], "world": [{"name": "storysheet"}],
        "level": [{"name": "storysheet"}], "game": [{"name": "gamesheet"}], "comics": [],
        "title_2x": [{"name": "storysheet1"}], "world_2x": [{"name": "storysheet1"}],
        "level_2x": [{"name": "storysheet1"}], "game_2x": [{"name": "gamesheet1"}, {"name": "gamesheet2"}],
        "comics_2x": [{"name": "storysheet1"}]})";
    const auto plain = Main::parseManifest(text, "m.json", false);
    EXPECT_EQ(names(plain["game"]), (std::vector<std::string>{"gamesheet"}));
    const auto hd = Main::parseManifest(text, "m.json", true);
    EXPECT_EQ(names(hd["game"]), (std::vector<std::string>{"gamesheet", "gamesheet1", "gamesheet2"}));
    // The plain "comics" list is empty, so this name can only come from "comics_2x".
    EXPECT_EQ(names(hd["comics"]), (std::vector<std::string>{"storysheet1"}));
}

// The first four cases ask for the plain groups alone. The last one has all five of them but asks
// for high definition, so the error is about a two-times group.
TEST(StoryManifestTest, ABrokenManifestIsAClearError) {
    const struct {
        const char* text;
        bool highDefinition;
        const char* says;
    } cases[] = {
        {"{", false, "not valid JSON"},
        {"[1]", false, "not an object"},
        {R"({"title": 3})", false, "\"title\" is not a list"},
        {R"({"title": [], "world": [], "level": [], "game": []})", false, "\"comics\" is missing"},
        {R"({"title": [], "world": [], "level": [], "game": [], "comics": []})", true,
         "\"title_2x\" is missing"},
    };
    for (const auto& c : cases) {
        try {
            Main::parseManifest(c.text, "m.json", c.highDefinition);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            // Both the fault and the file name must be in the message. An exception of another
            // type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("m.json"), std::string::npos) << e.what();
        }
    }
}

TEST(StoryManifestTest, TheFirstQueueHoldsWhatTheTitleAndTheLoaderShow) {
    const auto one = ZindohopStory::firstQueue(1);
    for (const char* file :
         {"audio/theme.mp3", "audio/click1.mp3", "audio/click2.mp3", "textures/1x/loader_bg.jpg",
          "textures/1x/storysheet.png", "textures/1x/storysheet.xml"}) {
        EXPECT_NE(std::find(one.begin(), one.end(), file), one.end()) << file;
    }
    const auto two = ZindohopStory::firstQueue(2);
    EXPECT_NE(std::find(two.begin(), two.end(), "textures/2x/storysheet1.png"), two.end());
}

TEST(StoryLoaderTest, OneOfTheFourteenTipsChosenAnewEachTime) {
    TranslationSet texts;
    json table = json::object();
    for (int i = 1; i <= 14; ++i) {
        table["TIP" + std::to_string(i)] = "tip " + std::to_string(i);
    }
    // Keys run from TIP1 to TIP14 while tipIndex() starts at 0, so index 0 must show "tip 1" and
    // index 13 "tip 14".
    texts.set("translations_en", table.dump());
    T::instance().init(texts, std::string("en"));
    fw::Random random(11);
    std::set<int> seen;
    // With even odds, 200 draws miss some tip about five times in a million, and the fixed seed
    // makes every run draw the same sequence.
    for (int i = 0; i < 200; ++i) {
        LoaderScreen screen(&random);
        screen.validate();
        ASSERT_GE(screen.tipIndex(), 0);
        ASSERT_LT(screen.tipIndex(), 14);
        EXPECT_EQ(screen.tipField()->text(), "tip " + std::to_string(screen.tipIndex() + 1));
        seen.insert(screen.tipIndex());
        screen.dispose();
    }
    EXPECT_EQ(seen.size(), 14u) << "some tips never show";
    // The bar: 112 x 14, 20 points from the right edge at 90 % of the height.
    LoaderScreen screen(&random);
    screen.validate();
    // On the 480 by 320 stage this puts the bar at x = 348 and y = 288.
    EXPECT_DOUBLE_EQ(screen.progressBar()->x(), 480 - 112 - 20);
    EXPECT_DOUBLE_EQ(screen.progressBar()->y(), 320 * 0.9);
    screen.update(0.5);
    EXPECT_DOUBLE_EQ(screen.progressBar()->ratio(), 0.5);
    EXPECT_FALSE(screen.touchable());
    screen.dispose();
}

// The size in points of a single picture as the 1x folder has it.
double firstAtScaleOne(const std::string& name) {
    // Loaded at scale 1, a texture's width in points equals its width in pixels, which gives the
    // start-up test a reference that does not depend on the window.
    return fw::Texture::fromFile(std::string(ZINDO_APP_DIR) + "/textures/1x/" + name + ".jpg", 1)->width();
}

// The story application on a window-less engine over the baked folder, frames by a fixed step.
class StoryApp {
public:
    StoryApp(int widthPx, int heightPx)
        : engine(480, 320),
          services(*loop, time, std::make_shared<fw::ServiceScript>(), storage.get(), nullptr, nullptr,
                   scratch.path()) {
        // The engine and the device get the same pixel size, and both have it before the
        // application is constructed below.
        engine.setWindowSize(widthPx, heightPx);
        device.setScreenSize(widthPx, heightPx);
        device.setDeviceInfoAvailable(false);
        popUps = std::make_shared<fw::PopUpManager>(engine.stagePtr());
        fw::PopUpManager::setInstance(popUps);
        fw::MainLoop::setInstance(loop);
        // The clock moves before the loop is pumped, so timers see the time of the current frame.
        // Adding 0.5 rounds to whole milliseconds: 1/60 s is 16.67 ms and becomes 17.
        engine.addFramePump([this](double s) {
            time.advance(static_cast<std::int64_t>(s * 1000 + 0.5));
            loop->pump(time.timerMs());
        });
        // The environment carries raw pointers to members of this object, so the application must
        // not outlive them.
        orvid::AppEnvironment env;
        env.engine = &engine;
        env.device = &device;
        env.appFolder = ZINDO_APP_DIR;
        env.storage = storage;
        env.time = &time;
        env.random = &random;
        env.audio = &audio;
        env.games = &services.games();
        env.social = &services.social();
        env.ads = &services.ads();
        env.dialogs = &services.dialogs();
        env.assetsPerUpdate = 4;
        application = std::make_unique<ZindohopStory>(env);
    }
    // The application goes first, while the engine, storage and services it was given still exist.
    // Clearing the shared instances last keeps the next StoryApp from finding this one's pop-up
    // manager or loop.
    ~StoryApp() {
        application.reset();
        engine.setRoot(nullptr);
        fw::PopUpManager::setInstance(nullptr);
        fw::MainLoop::setInstance(nullptr);
    }
    // Returns at the first screen shown, whichever it is, and gives up after maxFrames; the
    // default 600 frames stand for ten seconds. The navigator may still be null during the first
    // frames.
    bool stepUntilTitle(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            engine.advanceFrame(1.0 / 60.0);
            const auto& navigator = Main::navigator();
            if (navigator && navigator->shownScreen()) {
                return true;
            }
        }
        return false;
    }

    // Members are built in this order, and services takes the loop, the clock, the storage and the
    // scratch path, so those must stay declared above it.
    test::ScratchFolder scratch{"storyapp"};
    fw::Engine engine;
    fw::Device device;
    fw::ManualTimeSource time{1767225600000};
    std::shared_ptr<fw::MainLoop> loop = std::make_shared<fw::MainLoop>();
    std::shared_ptr<fw::LocalStorage> storage = std::make_shared<fw::LocalStorage>(scratch.path());
    fw::LocalServices services;
    fw::RecordingAudioDevice audio;
    fw::Random random{5};
    std::shared_ptr<fw::PopUpManager> popUps;
    std::unique_ptr<ZindohopStory> application;
};

TEST(StoryStartUpTest, ScreenGroupsFollowTheTextureScaleAndThePacerReachesTheAds) {
    struct Case {
        int w, h;
        int textureScale;
    };
    auto& pacer = InterstitialPacer::getInstance();
    // 640 by 320 is only wider than the 480 by 320 stage and expects the two-times textures, while
    // 480 by 360 is only taller and expects the plain ones.
    for (const Case& c : {Case{854, 480, 2}, Case{480, 320, 1}, Case{640, 320, 2}, Case{480, 360, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        pacer.resetForTests();
        StoryApp app(c.w, c.h);
        ASSERT_TRUE(app.stepUntilTitle());
        const auto& loader = ScreenLoader::instance();
        EXPECT_EQ(loader.scaleFactor, c.textureScale);
        const auto title = names(loader.assetsByScreen().at("title"));
        EXPECT_EQ(std::count(title.begin(), title.end(), "storysheet1"), c.textureScale == 2 ? 1 : 0);
        // The level select's tiles come from the screen loader at their size in points.
        ScreenLoader::instance().loadScreen(Main::LEVEL_SCREEN);
        // Loading is spread over frames, so this advances until the texture exists, at most 600
        // times.
        for (int i = 0; i < 600 && !Assets::assets()->getTexture("homeBg05"); ++i) {
            app.engine.advanceFrame(1.0 / 60.0);
        }
        const auto wallpaper = Assets::assets()->getTexture("homeBg05");
        ASSERT_TRUE(wallpaper);
        // The width in points must be the same at both texture scales, or the level select's
        // layout would change with the window.
        EXPECT_DOUBLE_EQ(wallpaper->width(), firstAtScaleOne("homeBg05"));

        // The story's pacer fetches "inter" from the application's advertising.
        pacer.loadAd();
        // At 17 ms a frame, this gives the advertising 2040 ms of clock time to answer.
        for (int i = 0; i < 120; ++i) {
            app.engine.advanceFrame(1.0 / 60.0);
        }
        EXPECT_EQ(pacer.state(), InterstitialPacer::STATE_LOADED);
        pacer.delayNextInterstitial(1000);
        // No frame passes between the two calls, so the clock stands still and exact equality
        // holds.
        EXPECT_EQ(pacer.lastAdTime(), app.time.timerMs() + 1000);
    }
    pacer.resetForTests();
}

}  // namespace
}  // namespace zindo::story
