/*
 * Brings the application up in one fixed sequence and takes it down again. The constructor runs
 * boot(), which picks the texture scale, wires the shared sound, log and asset services to the
 * environment's engine, queues the first assets, then creates and starts the root. From then on
 * the engine's signals drive the object: onDeactivate and onActivate pause and resume rendering,
 * clock, sound and trackers through shared mute flags, and uncaught errors are logged and passed
 * on. Many services are process-wide singletons that hold pointers given to them here, so the
 * destructor must detach each of them.
 */
#include "orvid/ZindohopOrvid.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <stdexcept>

#include "Constants.h"
#include "debug/Debug.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/Main.h"
#include "orvid/StartUpJournal.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"
#include "orvid/popup/LeaderboardPopup.h"
#include "orvid/screens/ScreenArt.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/ui/IRankingSource.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/ImageDecoder.h"
#include "platform/display/Texture.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/UncaughtError.h"
#include "services/PlayGamesManager.h"
#include "services/push/PushService.h"
#include "sound/SoundEngine.h"
#include "utils/Assets.h"
#include "utils/AssetsDictionary.h"
#include "utils/ScreenLoader.h"
#include "utils/logger/Logs.h"
#include "utils/logger/trackers/AnalyticsTracker.h"

namespace zindo::orvid {

// Delegates first, so the object counts as constructed before boot() runs. If boot() throws, the
// language then runs the destructor, which undoes the steps already taken.
ZindohopOrvid::ZindohopOrvid(AppEnvironment environment)
    : ZindohopOrvid(std::move(environment), DeferBoot{}) {
    boot();
}

// Stores the environment and checks it without starting anything, so a derived class can act
// before it calls boot(). Because a null engine or device throws here, the later methods and the
// destructor can dereference both without testing them.
ZindohopOrvid::ZindohopOrvid(AppEnvironment environment, DeferBoot) : env_(std::move(environment)) {
    if (!env_.engine || !env_.device) {
        throw std::invalid_argument("The bootstrap needs the engine and the device facts");
    }
}

// Also runs after a boot() that stopped halfway, so the members that boot() may not have reached
// are tested before use. Callbacks that captured this object go first, then the root, then the
// singletons the root may have used.
ZindohopOrvid::~ZindohopOrvid() {
    auto& engine = *env_.engine;
    engine.activated().removeAllOf(this);
    engine.deactivated().removeAllOf(this);
    engine.removeFramePump(fw::ListenerKey(this, "assets"));
    engine.setMultiTouchEnabled(true);
    // The handler is installed at the very end of boot(), right before booted_ is set. Without the
    // flag, a failed boot would clear a handler that this object did not install.
    if (booted_) {
        engine.setUncaughtErrorHandler({});
    }
    if (tracker_) {
        Logs::getInstance().removeTracker(tracker_);
    }
    // The engine may have been given another root since, and that one must stay in place.
    if (root_ && engine.root() == root_.get()) {
        engine.setRoot(nullptr);
    }
    if (root_) {
        root_->dispose();
    }
    root_.reset();
    ScreenLoader::instance().reset();
    auto& sound = SoundEngine::instance();
    sound.purge();
    // The sound engine outlives this object, so the device, juggler and random source lent to it
    // in boot() are taken back after the purge.
    sound.setAudioDevice(nullptr);
    sound.setJuggler(nullptr);
    sound.setRandom(nullptr);
    FacebookManager::instance().reset();
    PushService::instance().reset();
    PlayGamesManager::getInstance().reset();
    LeaderboardPopup::setDialogs(nullptr);
    IRankingSource::setStandard(nullptr);
    AssetsDictionary::release();
    Assets::release();
    Logs::getInstance().setTimeSource(nullptr);
}

// Does nothing when the environment has no journal, so boot() can record each step without a test
// of its own.
void ZindohopOrvid::record(const std::string& step) const {
    if (env_.journal) {
        env_.journal->record(step);
    }
}

// The result also names the asset folders: a screen 480 pixels wide gives 1 and reads
// "textures/1x", one of 481 gives 2 and reads "textures/2x".
int ZindohopOrvid::textureScaleFor(int screenWidthPx) {
    return screenWidthPx <= 480 ? 1 : 2;
}

std::string ZindohopOrvid::uncaughtErrorName(std::exception_ptr error) {
    const auto parts = fw::UncaughtError::from(error);
    return "id:" + parts.id + " msg:" + parts.message + " stack:" + parts.stack;
}

// Walks the folder and queues the font files in path order, skipping the faces of other languages.
// Languages are matched by prefix, so "zh-Hant" counts as "zh". For "ja" the face STHeitiJ-Medium
// is queued, while the other two CJK faces and the files ending in "_ru" are left out.
void ZindohopOrvid::enqueueFonts(fw::AssetManager& assets, const std::filesystem::path& folder,
                                 const std::string& language) {
    // The Cyrillic faces and the three CJK faces are large pages that only their own language draws.
    const bool russian = language.rfind("ru", 0) == 0;
    const std::set<std::string> cjkFaces = {"Heiti SC Medium", "STHeitiK-Medium", "STHeitiJ-Medium"};
    const std::string ownFace = language.rfind("zh", 0) == 0   ? "Heiti SC Medium"
                                : language.rfind("ko", 0) == 0 ? "STHeitiK-Medium"
                                : language.rfind("ja", 0) == 0 ? "STHeitiJ-Medium"
                                                               : "";
    // The error code overloads report a failure through ec instead of throwing, so a folder that
    // can't be opened gives an empty list here.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        assets.enqueue(folder.string());  // reported by the load as missing
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order; sorting makes the queue the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string stem = file.stem().string();
        // The stem must be longer than the suffix, so "arial_ru" is taken as Cyrillic but a file
        // called just "_ru" is not.
        const bool cyrillic = stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_ru") == 0;
        if ((cyrillic && !russian) || (cjkFaces.count(stem) != 0 && stem != ownFace)) {
            continue;
        }
        assets.enqueue(file.string());
    }
}

// Queues what the start needs: fonts, three sounds, the main sheet and the loader background, all
// under the application folder. Scale 2 adds two more sheets, each a picture with its XML.
// textureScale_ must be set before this is called, since it selects the folders.
void ZindohopOrvid::fillFirstQueue(fw::AssetManager& assets) const {
    const std::string s = std::to_string(textureScale_);
    auto path = [this](const std::string& relative) { return (env_.appFolder / relative).string(); };
    enqueueFonts(assets, env_.appFolder / ("fonts/" + s + "x"),
                 env_.device ? env_.device->language() : fw::Device::instance().language());
    assets.enqueue(path("audio/theme.mp3"));
    assets.enqueue(path("audio/click1.mp3"));
    assets.enqueue(path("audio/click2.mp3"));
    assets.enqueue(path("textures/" + s + "x/orvidsheet.png"));
    assets.enqueue(path("textures/" + s + "x/orvidsheet.xml"));
    assets.enqueue(path("textures/" + s + "x/loader_bg_kalmo.jpg"));
    if (textureScale_ == 2) {
        assets.enqueue(path("textures/2x/orvidsheet1.png"));
        assets.enqueue(path("textures/2x/orvidsheet1.xml"));
        assets.enqueue(path("textures/2x/orvidsheet2.png"));
        assets.enqueue(path("textures/2x/orvidsheet2.xml"));
    }
}

// The order matters: the texture scale is needed by the splash path, the asset manager and the
// queue, and the stage size by the content scale. The lifecycle listeners come after the root has
// started, so they act on a finished setup.
void ZindohopOrvid::boot() {
    auto& engine = *env_.engine;
    auto& device = *env_.device;
    // The splash is decoded beside the rest of the start-up (the root's progress store, the queue) and
    // taken when the root starts.
    textureScale_ = textureScaleFor(device.screenWidthPx());
    const std::string splashPath =
        textureScale_ == 1 ? "textures/1x/Background.jpg" : "textures/2x/BackgroundHD.jpg";
    // The path is captured by value, so the decoding thread touches nothing of this object. If
    // boot() throws before the result is taken, the future's destructor waits for that thread to
    // end.
    auto splashPixels = std::async(std::launch::async, [file = (env_.appFolder / splashPath).string()] {
        return fw::ImageDecoder::decodeFile(file);
    });
    // The edition's checkpoint wheels, before any level is read.
    OrvidWheelKinds::addTo(WheelKinds::shared());

    // The desktop mixes with other programs' sound already: ambient playback needs no switch. The
    // sound engine plays on the application's device, fades on the framework's clock.
    auto& sound = SoundEngine::instance();
    sound.setAudioDevice(env_.audio);
    sound.setJuggler(&engine.juggler());
    sound.setRandom(env_.random);
    Logs::getInstance().setTimeSource(env_.time);
    record("bootstrap: audio ambient");

    const int screenW = device.screenWidthPx();
    const int screenH = device.screenHeightPx();
    // The height is fixed at 320 and the width follows the screen's proportions. The constants are
    // set first because the engine's stage and the content scale below read them back.
    Constants::setStageSize(Constants::stageWidthFor(screenW, screenH), 320);
    engine.stage().setStageSize(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT);
    record("bootstrap: stage " + std::to_string(Constants::STAGE_WIDTH) + "x" +
           std::to_string(Constants::STAGE_HEIGHT));

    // One finger at a time; the GPU context is restored after a loss everywhere but on iOS.
    engine.setMultiTouchEnabled(false);
    const bool restoreContext = device.manufacturer().find("iOS") == std::string::npos;
    record(std::string("bootstrap: single touch, context restore ") + (restoreContext ? "on" : "off"));

    record("bootstrap: texture scale " + std::to_string(textureScale_));

    auto assets = Assets::create(textureScale_);
    assets->setVerbose(device.isDebugger());
    assets->setAudioDevice(env_.audio);
    // Zero or a negative number leaves the manager's own pace in place.
    if (env_.assetsPerUpdate > 0) {
        assets->setAssetsPerUpdate(env_.assetsPerUpdate);
    }
    // Looks the manager up again on each frame rather than capturing it, so the pump does not keep
    // the manager alive and skips the update when there is none.
    engine.addFramePump(fw::ListenerKey(this, "assets"), [](double) {
        if (const auto& manager = Assets::assets()) {
            manager->update();
        }
    });
    fillFirstQueue(*assets);
    record("bootstrap: first queue");

    record("bootstrap: splash");

    // Window pixels per stage unit: a window 960 wide over a stage 480 wide gives 2.0. The cast
    // keeps the fraction that an integer division would drop.
    ScreenArt::setContentScale(engine.windowWidth() / static_cast<double>(Constants::STAGE_WIDTH));
    root_ = std::make_shared<Main>(env_);
    engine.setRoot(root_);
    record("bootstrap: framework root");
    std::shared_ptr<fw::Texture> splash;
    // get() waits for the decoding and rethrows its exception here. A missing or broken picture is
    // therefore logged, and the root starts with a null splash instead of the boot failing.
    try {
        auto image = splashPixels.get();
        splash = fw::Texture::fromPixels(image.width, image.height, std::move(image.rgba), textureScale_);
    } catch (const std::exception& e) {
        Debug::log(std::string("The splash picture is missing: ") + e.what());
    }
    root_->start(splash, assets);
    record("bootstrap: root started");

    engine.activated().add(fw::ListenerKey(this, "onActivate"), [this] { onActivate(); });
    engine.deactivated().add(fw::ListenerKey(this, "onDeactivate"), [this] { onDeactivate(); });
    record("bootstrap: lifecycle listeners");

    // Without an analytics service no tracker is made, and tracker_ stays null for the
    // destructor's test.
    if (env_.analytics) {
        tracker_ =
            std::make_shared<AnalyticsTracker>(Constants::ANALYTICS_APP_KEY, env_.version, *env_.analytics);
        Logs::getInstance().addTracker(tracker_);
        record("bootstrap: analytics tracker");
    }

    engine.setUncaughtErrorHandler(
        [this](const std::string& where, std::exception_ptr error) { onUncaughtError(where, error); });
    booted_ = true;
    record("bootstrap: uncaught error handler");
}

// Undoes onDeactivate. Sound comes back just when the player had not muted it: a stored state of
// true leaves the engine muted. Clearing deactivated_ lets the next deactivation read the player's
// choice afresh.
void ZindohopOrvid::onActivate() {
    auto& engine = *env_.engine;
    engine.setRenderingEnabled(true);
    engine.setClockRunning(true);
    deactivated_ = false;
    if (!soundEnginePreviousState_) {
        SoundEngine::instance().unmuteEngine();
    }
    Logs::getInstance().activateTrackers();
}

// May be called twice in a row. With sound on, the first call stores false and mutes; the second
// finds the engine muted but keeps the stored false, so the next activation still unmutes.
void ZindohopOrvid::onDeactivate() {
    Logs::getInstance().deactivateTrackers();
    auto& engine = *env_.engine;
    engine.setRenderingEnabled(false);
    engine.setClockRunning(false);
    auto& sound = SoundEngine::instance();
    // Only the first deactivation reads the player's choice: after it the engine is muted by us.
    if (!deactivated_) {
        soundEnginePreviousState_ = sound.muted();
    }
    deactivated_ = true;
    if (!sound.muted()) {
        sound.muteEngine();
    }
}

// Logs first, so the error is on record even if the environment's own callback, which is optional,
// fails in turn.
void ZindohopOrvid::onUncaughtError(const std::string& where, std::exception_ptr error) {
    Logs::getInstance().logError(uncaughtErrorName(error), "Uncaught Error");
    if (env_.onUncaughtError) {
        env_.onUncaughtError(where, fw::UncaughtErrors::describe(error));
    }
}

}  // namespace zindo::orvid
