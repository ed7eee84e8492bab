#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "orvid/Main.h"
#include "orvid/StartUpJournal.h"
#include "orvid/ZindohopOrvidKALMO.h"
#include "orvid/advert/InterstitialPacer.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/screens/GameScreen.h"
#include "orvid/screens/LoadingScreen.h"
#include "orvid/screens/MapScreen.h"
#include "orvid/screens/TitleScreen.h"
#include "platform/assets/AssetManager.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TouchPhase.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/runtime/Settings.h"
#include "platform/services/LocalNativeDialogs.h"
#include "platform/services/LocalServices.h"
#include "platform/services/PushConfiguration.h"
#include "platform/services/PushNotifications.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "services/KALMOService.h"
#include "sound/SoundEngine.h"
#include "support/RecordingTracker.h"
#include "support/ScratchFolder.h"
#include "utils/Assets.h"
#include "utils/ScreenLoader.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {
namespace {

// A push service that keeps the configuration it was started with (the stand-in never records keys).
class KeyKeepingPush : public fw::PushNotifications {
public:
    void start(const fw::PushConfiguration& configuration) override {
        // Keeps its own copy, so the tests can read the keys long after the caller's configuration
        // has gone.
        started = configuration;
        calls.push_back("start");
    }
    // True from the first start on, since nothing here empties the optional again.
    bool isStarted() const override { return started.has_value(); }
    void registerForRemoteNotifications() override { calls.push_back("register"); }

    std::optional<fw::PushConfiguration> started;
    // Calls in the order they came, so a test can tell a registration made before the start from
    // one made after it, and a repeated call from a single one.
    std::vector<std::string> calls;
};

// The whole application on a window-less engine, the baked application folder, local stand-ins and a
// recording sound device; frames advance by a fixed step.
class App {
public:
    // Builds everything up to the application object but steps no frame, so a test can look at the
    // state before the first frame. The lambdas below capture this and the environment holds
    // pointers to members, so the object must stay where it was built.
    explicit App(int widthPx = 854, int heightPx = 480, bool debugger = false)
        : engine(480, 320),
          services(loop, time, std::make_shared<fw::ServiceScript>(), storage.get(), nullptr, nullptr,
                   scratch.path()) {
        // The sizes and the debugger flag must be in place before the application is made at the
        // end: the tests read the stage width and texture scale right after construction, with no
        // frame in between.
        engine.setWindowSize(widthPx, heightPx);
        device.setScreenSize(widthPx, heightPx);
        device.setDebugger(debugger);
        device.setDeviceInfoAvailable(false);
        popUps = std::make_shared<fw::PopUpManager>(engine.stagePtr());
        fw::PopUpManager::setInstance(popUps);
        engine.addFramePump([this](double s) {
            // Rounds to the nearest millisecond: a frame of 1/60 s gives 16.67 + 0.5, cut to 17,
            // so sixty frames move this clock by 1020 ms. The clock moves before the loop is
            // pumped, so work due in this frame sees the new time.
            time.advance(static_cast<std::int64_t>(s * 1000 + 0.5));
            audio.update(s);
            loop.pump(time.timerMs());
        });
        // Apart from the storage, which is shared, the environment carries plain pointers to this
        // object's members. The application must therefore be gone before any of them is.
        AppEnvironment env;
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
        env.push = &push;
        env.notifications = &services.notifications();
        env.analytics = &services.analytics();
        env.dialogs = &services.dialogs();
        env.assetsPerUpdate = 4;
        env.journal = &journal;
        // Collects the descriptions instead of ending the run; an empty list at the end of a test
        // means that no uncaught error was reported.
        env.onUncaughtError = [this](const std::string&, const std::string& description) {
            errors.push_back(description);
        };
        application = std::make_unique<ZindohopOrvidKALMO>(env);
    }
    // The application goes first, while the engine, services and pop-up manager it was given still
    // exist. Then the engine lets go of the root, and last the process-wide pop-up instance is
    // cleared so that it does not outlast this App and its stage.
    ~App() {
        application.reset();
        engine.setRoot(nullptr);
        fw::PopUpManager::setInstance(nullptr);
    }

    // Each frame is 1/60 s whatever the machine's speed, so step(30) is half a second of play and
    // step(180) three seconds.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.advanceFrame(1.0 / 60.0);
        }
    }
    // The id of the screen really on show, which can lag behind the navigator's activeScreenID.
    // The empty string stands for three cases: no navigator yet, nothing shown, or a shown object
    // that is not a fw::Screen.
    std::string shownScreen() const {
        const auto& navigator = Main::navigator();
        if (!navigator || !navigator->shownScreen()) {
            return "";
        }
        auto* screen = dynamic_cast<fw::Screen*>(navigator->shownScreen().get());
        return screen ? screen->screenID() : "";
    }
    // Looks before it steps, so a screen already on show costs no frame. The default limit of 600
    // frames is ten seconds of play.
    bool stepUntilShown(const std::string& id, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && shownScreen() != id; ++i) {
            step();
        }
        // Asked once more after the loop, so a screen that appears in the very last frame still
        // counts.
        return shownScreen() == id;
    }

    // Members are built in this order and destroyed in reverse. The folder comes first because the
    // storage and the services take its path, and the loop, clock and storage must come before the
    // services that are built on them. Moving a member can hand an unbuilt object to another.
    test::ScratchFolder scratch{"startup"};
    fw::Engine engine;
    fw::Device device;
    fw::ManualTimeSource time{1767225600000};
    fw::MainLoop loop;
    std::shared_ptr<fw::LocalStorage> storage = std::make_shared<fw::LocalStorage>(scratch.path());
    fw::LocalServices services;
    KeyKeepingPush push;
    fw::RecordingAudioDevice audio;
    fw::Random random{3};
    std::shared_ptr<fw::PopUpManager> popUps;
    StartUpJournal journal;
    std::vector<std::string> errors;
    std::unique_ptr<ZindohopOrvidKALMO> application;
};

// Order matters only between entries: each listed step must come after the one before it.
void expectInOrder(const StartUpJournal& journal, const std::vector<std::string>& steps) {
    // Starts below every valid position, so a first step found at index 0 passes. The same -1 is
    // what indexOf gives for a missing entry, which is checked before the order.
    int last = -1;
    for (const auto& step : steps) {
        const int at = journal.indexOf(step);
        ASSERT_NE(at, -1) << "missing step: " << step;
        EXPECT_GT(at, last) << "out of order: " << step;
        // Moves on even after a step out of order, so one misplaced entry gives one failure:
        // positions 0, 5, 3, 4 report the 3, and the 4 is then compared with the 3 and passes. A
        // missing step ends this helper, but not the test that called it.
        last = at;
    }
}

// The settings are static and outlive a test, so they are cleared on both sides of it. An App
// reads them while it starts, so a test that needs others loads them before building its App.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Constants::resetSettings();
        // The development and production keys all differ, so a swap of platform or of build shows
        // up as a wrong value. The sender id is shared by both builds.
        nlohmann::json settings = {{"PUSH_IOS_DEV_APIKEY", "DEVIOS"},
                                   {"PUSH_ANDROID_DEV_APIKEY", "DEVANDROID"},
                                   {"PUSH_IOS_PROD_APIKEY", "PRODIOS"},
                                   {"PUSH_ANDROID_PROD_APIKEY", "PRODANDROID"},
                                   {"PUSH_ANDROID_SENDER_ID", "123456789012"}};
        Constants::loadSettings(settings);
    }
    void TearDown() override { Constants::resetSettings(); }
};

// Starts the application twice with nothing changed but the debugger flag, which decides the pair
// of push keys and one journal entry. Each App dies at the end of its pass, before the next one
// takes over the shared navigator and sound engine.
TEST_F(StartUpTest, ServicesStartInTheirFixedOrderWithTheKeysOfTheBuild) {
    struct Case {
        bool debugger;
        const char* ios;
        const char* android;
        const char* pushStep;
    };
    for (const Case& c : {Case{false, "PRODIOS", "PRODANDROID", "loaded: push with the production keys"},
                          Case{true, "DEVIOS", "DEVANDROID", "loaded: push with the development keys"}}) {
        SCOPED_TRACE(c.debugger ? "under a debugger" : "not under a debugger");
        App app(854, 480, c.debugger);
        // The splash and the bar show first, the title only after the first queue and 0.1 s.
        EXPECT_EQ(app.shownScreen(), "");
        ASSERT_TRUE(app.stepUntilShown("title"));
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(app.errors.empty()) << app.errors.front();
        // The stage entry follows from the 854 x 480 window: the height becomes 320 and the width
        // 854 * 320 / 480 = 569.33, cut to 569.
        expectInOrder(app.journal, {"entry: invoke listener",
                                    "bootstrap: audio ambient",
                                    "bootstrap: stage 569x320",
                                    "bootstrap: single touch, context restore on",
                                    "bootstrap: texture scale 2",
                                    "bootstrap: first queue",
                                    "bootstrap: splash",
                                    "Main: progress store",
                                    "Main: version",
                                    "bootstrap: framework root",
                                    "start: splash texture",
                                    "start: translations fr",
                                    "start: rate prompt",
                                    "start: game services",
                                    "start: assets dictionary",
                                    "start: splash image",
                                    "start: screens",
                                    "start: progress bar",
                                    "start: first queue",
                                    "bootstrap: root started",
                                    "bootstrap: lifecycle listeners",
                                    "bootstrap: analytics tracker",
                                    "bootstrap: uncaught error handler",
                                    "loaded: rate prompt told of the launch",
                                    "loaded: manifest with the _2x groups",
                                    "loaded: screen loader settings",
                                    "loaded: theme and click sounds",
                                    "loaded: screen loader",
                                    "loaded: splash released",
                                    "loaded: modal veil",
                                    "loaded: social network",
                                    "loaded: advertising",
                                    c.pushStep,
                                    "loaded: push registration",
                                    "title shown",
                                    "local reminders"});
        // No launch ping without the device-information service.
        EXPECT_EQ(app.journal.indexOf("start: launch ping and page"), -1);
        // Must stop the test when push did not start, because the next lines read through the
        // optional.
        ASSERT_TRUE(app.push.started);
        EXPECT_EQ(app.push.started->iosApiKey, c.ios);
        EXPECT_EQ(app.push.started->androidApiKey, c.android);
        EXPECT_EQ(app.push.started->senderId, "123456789012");
        EXPECT_EQ(app.push.started->steps,
                  (std::vector<std::string>{"androidApiKey", "iosApiKey", "senderId"}));
        // The whole list is compared, so a second start or registration fails as well as a wrong
        // order.
        EXPECT_EQ(app.push.calls, (std::vector<std::string>{"start", "register"}));
        // The splash and its bar are gone; "theme" plays and the click family has its two variants.
        EXPECT_EQ(Main::navigator()->parent()->numChildren(), 1);
        EXPECT_EQ(SoundEngine::instance().getMusicTag(), "theme");
        EXPECT_EQ(SoundEngine::instance().registeredSounds("click").size(), 2u);
    }
}

// The stage is 320 high on every screen listed and its width keeps the screen's proportions, with
// the fraction cut and not rounded: 480 x 360 gives 480 * 320 / 360 = 426.67 and so 426, and 800 x
// 480 gives 533.
TEST_F(StartUpTest, StageWidthTextureScaleAndHighDefinitionGroupsFollowTheScreen) {
    struct Case {
        int w, h;
        int stageWidth;
        int textureScale;
    };
    // The 640 x 320 and 480 x 360 screens are where a content-scale rule for the screen groups would
    // disagree with the first queue's texture scale: the art would come out at half or double its size.
    for (const Case& c : {Case{854, 480, 569, 2}, Case{800, 480, 533, 2}, Case{960, 640, 480, 2},
                          Case{480, 320, 480, 1}, Case{640, 320, 640, 2}, Case{480, 360, 426, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        App app(c.w, c.h);
        EXPECT_EQ(Constants::STAGE_WIDTH, c.stageWidth);
        EXPECT_EQ(Constants::STAGE_HEIGHT, 320);
        // The height alone does not decide the scale: 640 x 320 has as many pixels as points in
        // height and still gets 2, while 480 x 360 has 1.125 pixels to a point and gets 1.
        EXPECT_EQ(app.application->textureScale(), c.textureScale);
        EXPECT_DOUBLE_EQ(Assets::assets()->scaleFactor(), c.textureScale);
        ASSERT_TRUE(app.stepUntilShown("title"));
        const auto& loader = ScreenLoader::instance();
        EXPECT_EQ(loader.scaleFactor, c.textureScale);
        // Looks at what the screen loader has listed for the title; the atlas check further down
        // looks at what was really loaded. Both must agree on the second sheet, which belongs to
        // scale 2.
        bool hasPage1 = false;
        for (const auto& entry : loader.assetsByScreen().at("title")) {
            hasPage1 = hasPage1 || entry.at("name") == "orvidsheet1";
        }
        EXPECT_EQ(hasPage1, c.textureScale == 2);
        // The first queue holds what the title draws at the texture scale.
        EXPECT_TRUE(Assets::assets()->hasTextureAtlas("orvidsheet"));
        EXPECT_EQ(Assets::assets()->hasTextureAtlas("orvidsheet1"), c.textureScale == 2);
        EXPECT_TRUE(Assets::assets()->hasTexture("loader_bg_kalmo"));
        EXPECT_TRUE(Assets::assets()->hasSound("theme"));
        // A picture of the first queue and one the screen loader brings have their listed size in points.
        ASSERT_TRUE(Assets::assets()->getTexture("logo"));
        // The same 300 is expected at both scales because the width is in points. A picture tagged
        // with the wrong scale would read 150 or 600.
        EXPECT_DOUBLE_EQ(Assets::assets()->getTexture("logo")->width(), 300);
        ScreenLoader::instance().loadScreen(Main::GAME_SCREEN);
        ASSERT_TRUE(app.stepUntilShown("game"));
        const auto wheel = Assets::assets()->getTexture("basicWheelBG");
        ASSERT_TRUE(wheel);
        EXPECT_DOUBLE_EQ(wheel->width(), 160);
        EXPECT_DOUBLE_EQ(wheel->height(), 160);
    }
}

TEST_F(StartUpTest, ScreenLoaderSwitchesTitleGameMapWithTheirAssetsAndSounds) {
    App app;
    ASSERT_TRUE(app.stepUntilShown("title"));
    auto& sound = SoundEngine::instance();
    auto& assets = *Assets::assets();

    // First play: checkpoint 1 never reached, so the title leaves for the game.
    Main::navigator()->activeScreen()->dispatchEventWith("game", true);
    // The active id changes inside the dispatch, before any frame, and the title's sounds are
    // already gone by then. The screen on show follows with the frames stepped below.
    EXPECT_EQ(Main::navigator()->activeScreenID(), "loader");
    EXPECT_FALSE(sound.hasSoundRegistered("theme"));  // unregistered, which stops the title music
    EXPECT_FALSE(assets.hasSound("theme"));
    EXPECT_EQ(sound.getMusicTag(), "");
    // Waiting for the loader before the game proves that the loading screen was really on show in
    // between.
    ASSERT_TRUE(app.stepUntilShown("loader"));
    ASSERT_TRUE(app.stepUntilShown("game"));
    EXPECT_TRUE(assets.hasSound("coin1") && assets.hasSound("coin3") && assets.hasSound("gameMusic"));
    EXPECT_TRUE(assets.hasTextureAtlas("orvidsheet"));
    EXPECT_EQ(sound.registeredSounds("coin").size(), 3u);
    for (const char* tag : {"death", "gameMusic", "jump", "stick", "tntExplosion", "tntFire", "trumpet",
                            "rescue", "stoneDoor"}) {
        EXPECT_EQ(sound.registeredSounds(tag).size(), 1u) << tag;
    }
    auto click = sound.registeredSounds("click");
    // The title left two click sounds; the game adds one more under the same tag. That one is
    // click2 again, so a name registered twice is kept twice, and the count is still 3 on the map.
    ASSERT_EQ(click.size(), 3u);
    EXPECT_EQ(click[0]->name(), "click1");
    EXPECT_EQ(click[1]->name(), "click2");
    EXPECT_EQ(click[2]->name(), "click2");
    EXPECT_EQ(sound.getMusicTag(), "gameMusic");

    // Leaving the run for the map: the game's sounds go, "theme" comes back, the shared ones stay.
    Main::navigator()->activeScreen()->dispatchEventWith("map", true);
    // No frame has passed since the event: the game's sounds are dropped in the same call that
    // leaves the screen, before the map is on show.
    EXPECT_FALSE(sound.hasSoundRegistered("coin"));
    EXPECT_FALSE(sound.hasSoundRegistered("gameMusic"));
    EXPECT_FALSE(assets.hasSound("jump"));
    EXPECT_TRUE(assets.hasSound("click1"));
    EXPECT_TRUE(assets.hasTextureAtlas("orvidsheet"));
    ASSERT_TRUE(app.stepUntilShown("map"));
    EXPECT_TRUE(sound.hasSoundRegistered("theme"));
    EXPECT_EQ(sound.registeredSounds("click").size(), 3u);
    EXPECT_EQ(sound.getMusicTag(), "theme");

    // Map and title share their group: loader screen and target in one call, nothing loaded.
    Main::navigator()->activeScreen()->dispatchEventWith("title", true);
    EXPECT_FALSE(ScreenLoader::instance().isLoading());
    EXPECT_EQ(Main::navigator()->activeScreenID(), "title");
    app.step();
    EXPECT_EQ(app.shownScreen(), "title");
    EXPECT_TRUE(app.errors.empty());
}

// Presses a named button of the screen on show.
bool press(const std::string& buttonName) {
    // The cast of a null pointer is null, so no screen, a screen that is no container and an
    // unknown name all end in false, and the caller's assertion reports it.
    auto* screen = dynamic_cast<fw::DisplayObjectContainer*>(Main::navigator()->shownScreen().get());
    auto* button = screen ? screen->getChildByName(buttonName) : nullptr;
    if (!button) {
        return false;
    }
    // Sends the event straight to the button without a touch, so this says nothing of whether a
    // finger could reach it; the touch test below covers that.
    button->dispatchEventWith(fw::Event::TRIGGERED);
    return true;
}

// Presses a named button anywhere inside the screen on show (the run's buttons sit in its HUD and menus).
bool pressInside(const std::string& buttonName) {
    // A std::function, captured by reference, because the lambda has to call itself by name. The
    // search goes depth first and a child is compared before its own children, so with two buttons
    // of one name the first in that order is pressed. The screen itself is not compared.
    std::function<fw::DisplayObject*(fw::DisplayObjectContainer&)> find =
        [&](fw::DisplayObjectContainer& parent) -> fw::DisplayObject* {
        for (const auto& child : parent.children()) {
            if (child->name() == buttonName) {
                return child.get();
            }
            if (auto* container = dynamic_cast<fw::DisplayObjectContainer*>(child.get())) {
                if (auto* found = find(*container)) {
                    return found;
                }
            }
        }
        return nullptr;
    };
    auto* screen = dynamic_cast<fw::DisplayObjectContainer*>(Main::navigator()->shownScreen().get());
    auto* button = screen ? find(*screen) : nullptr;
    if (!button) {
        return false;
    }
    button->dispatchEventWith(fw::Event::TRIGGERED);
    return true;
}

TEST_F(StartUpTest, EditionScreensLeaveByTheirEvents) {
    App app;
    ASSERT_TRUE(app.stepUntilShown("title"));
    ASSERT_TRUE(press("btn_play"));  // checkpoint 1 never reached: straight into the run
    ASSERT_TRUE(app.stepUntilShown("game"));
    app.step(30);  // the run's fade-in
    ASSERT_TRUE(pressInside("btn_pause"));
    // Gives the pause menu a frame before its button is looked for.
    app.step();
    ASSERT_TRUE(pressInside("btn_exit"));  // the pause menu leaves the run for the map
    ASSERT_TRUE(app.stepUntilShown("map"));
    ASSERT_TRUE(press("btn_arrow"));
    ASSERT_TRUE(app.stepUntilShown("title"));

    // The time comes first and the checkpoint's number second; swapped, they would still compile.
    Main::dataManager().saveCheckPointTime(12000, 1);
    ASSERT_TRUE(press("btn_play"));  // now the title leads to the map
    ASSERT_TRUE(app.stepUntilShown("map"));
    // A pick of a reached entry on the map starts the run there.
    auto* map = dynamic_cast<MapScreen*>(Main::navigator()->shownScreen().get());
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->entryRenderer(1), nullptr);
    // The event bubbles up from the entry and carries the number 1 as its data, which is what the
    // store must give back as the selected checkpoint.
    map->entryRenderer(1)->dispatchEventWith(CheckPointItemRenderer::TRIGGERED, true, 1);
    ASSERT_TRUE(app.stepUntilShown("game"));
    EXPECT_EQ(Main::dataManager().getSelectedCheckPointNumber(), 1);
    EXPECT_TRUE(app.errors.empty());
}

TEST_F(StartUpTest, BackgroundMutesAndAPlayerMuteSurvivesIt) {
    App app;
    ASSERT_TRUE(app.stepUntilShown("title"));
    auto& sound = SoundEngine::instance();
    auto& engine = app.engine;

    // Goes through the engine, as a real loss of focus would, so the link from the engine to the
    // application's handlers is tested too. The last part of this test calls those handlers
    // directly.
    engine.notifyDeactivated();
    EXPECT_TRUE(sound.muted());
    EXPECT_FALSE(engine.clockRunning());
    engine.notifyActivated();
    EXPECT_FALSE(sound.muted());
    EXPECT_TRUE(engine.clockRunning());

    sound.muteEngine();  // the player's choice
    engine.notifyDeactivated();
    engine.notifyActivated();
    EXPECT_TRUE(sound.muted());
    // Takes the player's mute back, since the next part ends by expecting sound; left in place, it
    // would be kept as the player's choice.
    sound.unmuteEngine();

    // Two deactivations in a row: the second must not take our own mute for the player's.
    app.application->onDeactivate();
    app.application->onDeactivate();
    app.application->onActivate();
    EXPECT_FALSE(sound.muted());
}

TEST_F(StartUpTest, UncaughtErrorsAreLoggedUnderTheirParts) {
    App app;
    // Added after the title is up and removed before its calls are read, because the logger is
    // shared by the whole process and would otherwise keep the tracker.
    auto tracker = std::make_shared<test::RecordingTracker>();
    Logs::getInstance().addTracker(tracker);
    app.engine.juggler().delayedCall([] { throw std::runtime_error("boom"); }, 0.0);
    // An int is no std::exception and has no what(), so this covers the other kind of throw; its
    // value must still reach the log as the text 42.
    app.engine.juggler().delayedCall([] { throw 42; }, 0.0);
    app.step(2);
    Logs::getInstance().removeTracker(tracker);
    std::vector<std::string> errors;
    for (const auto& call : tracker->calls) {
        // Matches only at the start of the line, so other tracker calls that happen during these
        // frames are left out of the count.
        if (call.rfind("logError", 0) == 0) {
            errors.push_back(call);
        }
    }
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "logError id:none msg:boom stack:none Uncaught Error");
    EXPECT_EQ(errors[1], "logError id:none msg:42 stack:none Uncaught Error");
    EXPECT_EQ(app.errors.size(), 2u);  // the application still hears of them
}

}  // namespace
}  // namespace zindo::orvid

namespace zindo::orvid {
namespace {

// Gives the first value under the name. The marker keeps a missing parameter apart from one sent
// with an empty value.
std::string valueOf(const KALMOService::Query& query, const std::string& name) {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return "<none>";
}

TEST_F(StartUpTest, OneFingerAtATimeASecondFingerCannotPressPlayWhileTheFirstIsDown) {
    App app;
    ASSERT_TRUE(app.stepUntilShown("title"));
    app.step(180);  // the entrance is over
    auto* screen = dynamic_cast<fw::DisplayObjectContainer*>(Main::navigator()->shownScreen().get());
    ASSERT_NE(screen, nullptr);
    auto* play = screen->getChildByName("btn_play");
    ASSERT_TRUE(play && play->visible());
    // Bounds taken without a target space serve as stage coordinates, which is what the queued
    // touches expect; the tap lands in the middle of the button.
    const auto bounds = play->getBounds(nullptr);
    const double x = bounds.x + bounds.width / 2;
    const double y = bounds.y + bounds.height / 2;
    auto tapPlay = [&] {
        // The press and the release go into separate frames, and the finger is number 1 both
        // times, so the two taps of this test differ only in whether finger 0 is down.
        app.engine.queueStageTouch(1, fw::TouchPhase::Began, x, y);
        app.step();
        app.engine.queueStageTouch(1, fw::TouchPhase::Ended, x, y);
        app.step();
    };
    // A first finger rests on the logo; the second one's tap on play is dropped.
    app.engine.queueStageTouch(0, fw::TouchPhase::Began, Constants::STAGE_WIDTH / 2.0, 40);
    app.step();
    tapPlay();
    // A second of frames, so that a wrongly accepted tap would have had time to leave the title
    // before the check.
    app.step(60);
    EXPECT_EQ(app.shownScreen(), "title");
    // Once the first finger is lifted, the same tap plays.
    app.engine.queueStageTouch(0, fw::TouchPhase::Ended, Constants::STAGE_WIDTH / 2.0, 40);
    app.step();
    tapPlay();
    EXPECT_TRUE(app.stepUntilShown("game"));
}

TEST_F(StartUpTest, TheInterstitialPacerFetchesInterAndCountsItsDelayFromTheApplicationsClock) {
    auto& pacer = InterstitialPacer::getInstance();
    // The pacer outlives every App, so state left by an earlier test has to go first.
    pacer.resetForTests();
    {
        App app;
        ASSERT_TRUE(app.stepUntilShown("title"));
        // 600 frames of 17 ms add 10200 ms, which puts the timer past the 10000 asked for below.
        // The delay check needs a clock well away from zero.
        app.step(600);
        const std::int64_t now = app.time.timerMs();
        ASSERT_GT(now, 10000);
        // The advertising answers the fetch for "inter": the pacer holds an interstitial.
        pacer.loadAd();
        app.step(120);  // the stand-in answers after its latency
        EXPECT_TRUE(app.services.ads().isInterstitialAvailable("inter"));
        EXPECT_EQ(pacer.state(), InterstitialPacer::STATE_LOADED);
        // A delay is counted from the application's timer, not from its start.
        pacer.delayNextInterstitial(InterstitialPacer::DEFAULT_DELAY_TIME);
        // No frame passes between the two lines, so the timer is the same in both. A delay counted
        // from zero would give the bare DEFAULT_DELAY_TIME and fail here.
        EXPECT_EQ(pacer.lastAdTime(), app.time.timerMs() + InterstitialPacer::DEFAULT_DELAY_TIME);
        // Refused although an interstitial is loaded: the delay weighs more than availability.
        EXPECT_FALSE(pacer.tryDisplayAd());
    }
    // The root is gone: the pacer no longer reaches the advertising.
    pacer.resetForTests();
    pacer.loadAd();
    // With no root there is nobody to ask, so the request leaves the pacer waiting and does not
    // fail.
    EXPECT_EQ(pacer.state(), InterstitialPacer::STATE_WAITING);
    pacer.resetForTests();
}

TEST_F(StartUpTest, TheSocialNetworkStartsWithTheApplicationsIdAndNamespace) {
    // Loaded before the App is built, as the network is started on the way to the title. The id is
    // written as a number and must come out as text.
    Constants::loadSettings(nlohmann::json{{"FB_APP_ID", 424242}, {"FB_NAMESPACE", "zindohop"}});
    App app;
    ASSERT_TRUE(app.stepUntilShown("title"));
    EXPECT_EQ(app.services.social().appId(), "424242");
    EXPECT_EQ(app.services.social().appNamespace(), "zindohop");
}

TEST_F(StartUpTest, MeasurementReadsTheStoresCheckpointsAndShowsItsNoticeThroughTheDialogs) {
    // The service's flag lives in a folder and storage of its own, declared outside the App's
    // scope, because the service is used again after the App has gone.
    test::ScratchFolder flagFolder{"startup-kalmo"};
    fw::LocalStorage flagStorage(flagFolder.path());
    std::vector<KALMOService::Query> hits;
    KALMOService::Environment measurement;
    measurement.deviceServiceAvailable = [] { return true; };
    // Records each query in place of sending it. The list is captured by reference, so it must
    // live for as long as the service holds this environment.
    measurement.sendGet = [&hits](const std::string&, const KALMOService::Query& query) {
        hits.push_back(query);
    };
    measurement.storage = &flagStorage;
    Constants::XITI_HIT_URL = "http://collector.test/hit.xiti";
    KALMOService::instance().setEnvironment(measurement);
    {
        App app;
        ASSERT_TRUE(app.stepUntilShown("title"));
        auto& store = Main::dataManager();
        // Checkpoints 1, 2 and 3 reached in a row, 5 beyond a gap: the hits say 3.
        for (int checkpoint : {1, 2, 3, 5}) {
            store.saveCheckPointTime(2, checkpoint);
        }
        // Drops whatever was recorded during the start and the saves, so the indexes below belong
        // to the two calls that follow.
        hits.clear();
        KALMOService::instance().xitiAutoPromotion("1-platform,INT-2", false);
        KALMOService::instance().xitiAutoPromotion("2", true);
        ASSERT_EQ(hits.size(), 2u);
        // The same level is expected under two names: the call with false carries it in p, the
        // call with true in patc.
        EXPECT_EQ(valueOf(hits[0], "p"), "Echec_Niveau3");
        EXPECT_EQ(valueOf(hits[1], "patc"), "Echec_Niveau3");

        // The new-version notice reaches the application's dialogs; its answer opens nothing here (no
        // opener), and the service stops listening.
        KALMOService::instance().displayPopup();
        // Nothing is shown until the player is marked, so the single dialog counted below comes
        // from the second request.
        EXPECT_TRUE(app.services.dialogs().shown().empty());
        KALMOService::instance().markAsKALMOPlayer();
        KALMOService::instance().displayPopup();
        ASSERT_EQ(app.services.dialogs().shown().size(), 1u);
        EXPECT_EQ(app.services.dialogs().shown()[0].title, KALMOService::POPUP_TITLE);
        EXPECT_EQ(app.services.dialogs().shown()[0].message, KALMOService::POPUP_MESSAGE);
    }
    // The root is gone: the service no longer reads its store.
    hits.clear();
    KALMOService::instance().xitiAutoPromotion("2", true);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(valueOf(hits[0], "patc"), "Echec_Niveau0");
    // Swaps in an empty environment before the local storage and list it refers to go out of
    // scope; the service itself lives on.
    KALMOService::instance().setEnvironment({});
}

}  // namespace
}  // namespace zindo::orvid
