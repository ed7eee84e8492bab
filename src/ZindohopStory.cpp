/*
 * Brings the story mode up on an existing engine and takes it down again. The constructor connects
 * the shared services to the environment, queues the first assets, starts the root and hooks into
 * the engine's frame, activation and error callbacks; the destructor unhooks those first and then
 * releases the rest. In between, the callbacks pause and resume rendering, clock, sound and
 * trackers and report uncaught errors. Much of the state sits in process-wide instances, so one
 * bootstrap should live at a time.
 */
#include "ZindohopStory.h"

#include <cstdio>
#include <filesystem>
#include <future>
#include <stdexcept>

#include "Constants.h"
#include "Main.h"
#include "debug/Debug.h"
#include "game/achievement/ZindoAchievement.h"
#include "leaderboard/LeaderboardManager.h"
#include "orvid/ZindohopOrvid.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/ImageDecoder.h"
#include "platform/display/Texture.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/AppFolder.h"
#include "platform/runtime/Device.h"
#include "services/PlayGamesManager.h"
#include "services/push/PushService.h"
#include "sound/SoundEngine.h"
#include "utils/Assets.h"
#include "utils/AssetsDictionary.h"
#include "utils/ScreenLoader.h"
#include "utils/logger/Logs.h"
#include "utils/logger/trackers/AnalyticsTracker.h"

namespace zindo::story {

// Scale 1 gives 7 entries and scale 2 gives 9, with the second sheet and its XML. The loader
// picture is also the splash that the constructor decodes separately.
std::vector<std::string> ZindohopStory::firstQueue(int textureScale) {
    const std::string s = std::to_string(textureScale);
    std::vector<std::string> files = {"fonts/" + s + "x",
                                      "audio/theme.mp3",
                                      "audio/click1.mp3",
                                      "audio/click2.mp3",
                                      "textures/" + s + "x/storysheet.png",
                                      "textures/" + s + "x/storysheet.xml",
                                      "textures/" + s + "x/loader_bg.jpg"};
    if (textureScale == 2) {
        files.push_back("textures/2x/storysheet1.png");
        files.push_back("textures/2x/storysheet1.xml");
    }
    return files;
}

ZindohopStory::ZindohopStory(orvid::AppEnvironment environment) : env_(std::move(environment)) {
    // The destructor and the activation callbacks use the engine without checking it again, so a
    // null one has to be stopped here.
    if (!env_.engine || !env_.device) {
        throw std::invalid_argument("The story bootstrap needs the engine and the device facts");
    }
    auto& engine = *env_.engine;
    auto& device = *env_.device;
    fw::AppFolder::setInstance(std::make_shared<fw::AppFolder>(env_.appFolder));

    auto& sound = SoundEngine::instance();
    sound.setAudioDevice(env_.audio);
    sound.setJuggler(&engine.juggler());
    sound.setRandom(env_.random);
    Logs::getInstance().setTimeSource(env_.time);

    // Must come before the next line, which reads both constants back. The height is fixed at 320
    // while the width follows the screen.
    Constants::setStageSize(Constants::stageWidthFor(device.screenWidthPx(), device.screenHeightPx()), 320);
    engine.stage().setStageSize(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT);
    textureScale_ = orvid::ZindohopOrvid::textureScaleFor(device.screenWidthPx());
    // The splash decodes beside the queue and the root's start, taken when the root starts.
    const std::string splashPath = "textures/" + std::to_string(textureScale_) + "x/loader_bg.jpg";
    // The task gets its own copy of the path. A decoding error stays in the future until get()
    // rethrows it.
    auto splashPixels = std::async(std::launch::async, [file = (env_.appFolder / splashPath).string()] {
        return fw::ImageDecoder::decodeFile(file);
    });

    auto assets = Assets::create(textureScale_);
    assets->setVerbose(device.isDebugger());
    assets->setAudioDevice(env_.audio);
    // Zero or less leaves the asset manager's own setting in place.
    if (env_.assetsPerUpdate > 0) {
        assets->setAssetsPerUpdate(env_.assetsPerUpdate);
    }
    // Looks the manager up on each frame instead of capturing it, so the pump does nothing while
    // there is none.
    engine.addFramePump(fw::ListenerKey(this, "assets"), [](double) {
        if (const auto& manager = Assets::assets()) {
            manager->update();
        }
    });
    for (const auto& file : firstQueue(textureScale_)) {
        const auto path = env_.appFolder / file;
        std::error_code missing;
        // With an error code this check reports trouble instead of throwing; a path that can't be
        // examined counts as missing.
        if (!std::filesystem::exists(path, missing)) {
            // The screens still show and lead on, with plain stand-ins for the missing pictures.
            std::fprintf(stderr, "zindohop: the story asset %s is missing\n", path.string().c_str());
            continue;
        }
        assets->enqueue(path.string());
    }

    root_ = std::make_shared<Main>(env_);
    engine.setRoot(root_);
    std::shared_ptr<fw::Texture> splash;
    try {
        // Waits here if the decoding is still running. On failure the splash stays null and the
        // start goes on without it.
        auto image = splashPixels.get();
        splash = fw::Texture::fromPixels(image.width, image.height, std::move(image.rgba), textureScale_);
    } catch (const std::exception& e) {
        Debug::log(std::string("The story splash picture is missing: ") + e.what());
    }
    // The queue has to be filled by now, because start expects assets that are enqueued but not
    // yet loaded.
    root_->start(splash, assets);

    engine.activated().add(fw::ListenerKey(this, "onActivate"), [this] { onActivate(); });
    engine.deactivated().add(fw::ListenerKey(this, "onDeactivate"), [this] { onDeactivate(); });
    if (env_.analytics) {
        tracker_ =
            std::make_shared<AnalyticsTracker>(Constants::ANALYTICS_APP_KEY, env_.version, *env_.analytics);
        Logs::getInstance().addTracker(tracker_);
    }
    engine.setUncaughtErrorHandler(
        [this](const std::string& where, std::exception_ptr error) { onUncaughtError(where, error); });
}

ZindohopStory::~ZindohopStory() {
    auto& engine = *env_.engine;
    // These callbacks capture this, so they go before the things they use are taken down.
    engine.activated().removeAllOf(this);
    engine.deactivated().removeAllOf(this);
    engine.removeFramePump(fw::ListenerKey(this, "assets"));
    engine.setUncaughtErrorHandler({});
    if (tracker_) {
        Logs::getInstance().removeTracker(tracker_);
    }
    // Cleared only while the engine still has this root, so that a root set since then stays.
    if (root_ && engine.root() == root_.get()) {
        engine.setRoot(nullptr);
    }
    if (root_) {
        // Disposed explicitly, since another holder of the shared pointer could keep the object
        // alive past the reset.
        root_->dispose();
    }
    root_.reset();
    // The game-service handlers refer to the services: they go with the application.
    LeaderboardManager::getInstance().reset();
    ZindoAchievement::destroyInstance();
    ScreenLoader::instance().reset();
    auto& sound = SoundEngine::instance();
    // Purged while the audio device and the juggler are still attached.
    sound.purge();
    sound.setAudioDevice(nullptr);
    sound.setJuggler(nullptr);
    sound.setRandom(nullptr);
    orvid::FacebookManager::instance().reset();
    PushService::instance().reset();
    PlayGamesManager::getInstance().reset();
    AssetsDictionary::release();
    Assets::release();
    Logs::getInstance().setTimeSource(nullptr);
    fw::AppFolder::setInstance(nullptr);
}

void ZindohopStory::onActivate() {
    auto& engine = *env_.engine;
    engine.setRenderingEnabled(true);
    engine.setClockRunning(true);
    deactivated_ = false;
    // Sound that was already muted before the pause stays muted.
    if (!soundWasMuted_) {
        SoundEngine::instance().unmuteEngine();
    }
    Logs::getInstance().activateTrackers();
}

void ZindohopStory::onDeactivate() {
    Logs::getInstance().deactivateTrackers();
    auto& engine = *env_.engine;
    engine.setRenderingEnabled(false);
    engine.setClockRunning(false);
    auto& sound = SoundEngine::instance();
    // Only the first of several calls in a row records the state. With sound on, it stores false
    // and mutes; a second call would otherwise store true, and the sound would stay off after
    // activation.
    if (!deactivated_) {
        soundWasMuted_ = sound.muted();
    }
    deactivated_ = true;
    if (!sound.muted()) {
        sound.muteEngine();
    }
}

void ZindohopStory::onUncaughtError(const std::string& where, std::exception_ptr error) {
    Logs::getInstance().logError(orvid::ZindohopOrvid::uncaughtErrorName(error), "Uncaught Error");
    // The callback is optional. The log above gets the error's name, the callback its description
    // and where it happened.
    if (env_.onUncaughtError) {
        env_.onUncaughtError(where, fw::UncaughtErrors::describe(error));
    }
}

}  // namespace zindo::story
