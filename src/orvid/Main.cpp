/*
 * Builds the player's progress store, then brings the application from a splash to its title
 * screen and takes it down again. The constructor makes the store, start() sets up texts,
 * navigator and progress bar and loads the first queue, and the queue's end runs assetsLoaded(),
 * which configures the services and calls displayGame(). Store, navigator and assets sit in one
 * process-wide Statics that the static accessors read. Callbacks that may run late test an alive
 * watch, which dispose() and the destructor revoke first. The ownership flags decide which
 * singletons the destructor removes.
 */
#include "orvid/Main.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "display/FitScreenImage.h"
#include "display/ProgressBar.h"
#include "display/Screen.h"
#include "game/obstacle/wall/AWall.h"
#include "orvid/StartUpJournal.h"
#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/advert/InterstitialPacer.h"
#include "orvid/data/EmbeddedLocale.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/popup/LeaderboardPopup.h"
#include "orvid/popup/NuboPopup.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/screens/GameScreen.h"
#include "orvid/screens/LoadingScreen.h"
#include "orvid/screens/MapScreen.h"
#include "orvid/screens/TitleScreen.h"
#include "orvid/services/NotificationManager.h"
#include "orvid/services/OrvidShopHost.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/services/facebook/FacebookRankingSource.h"
#include "orvid/ui/IRankingSource.h"
#include "orvid/ui/ShopButton.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/JsonText.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/engine/Engine.h"
#include "platform/log/LogChannel.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/Settings.h"
#include "platform/services/Advertising.h"
#include "platform/services/AlertRequest.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/PushNotifications.h"
#include "platform/services/RatePrompt.h"
#include "platform/services/RatePromptConfig.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "services/KALMOService.h"
#include "services/PlayGamesManager.h"
#include "services/push/PushService.h"
#include "sound/SoundEngine.h"
#include "utils/AssetsDictionary.h"
#include "utils/FM.h"
#include "utils/ScreenLoader.h"
#include "utils/Trad.h"
#include "utils/logger/Logs.h"

namespace zindo::orvid {

namespace {

// Kept outside the root so that screens and services can reach these objects through Main's static
// accessors. The root pointer owns nothing; the destructor empties all four members.
struct Statics {
    std::shared_ptr<fw::AssetManager> assets;
    std::shared_ptr<fw::ScreenNavigator> navigator;
    std::unique_ptr<ZindoDataManager> dataManager;
    Main* root = nullptr;
};

// A function-local static is made on the first call, so its use does not depend on the
// initialisation order of other globals.
Statics& statics() {
    static Statics s;
    return s;
}

// Gives nullptr both without a game service and when that service has no prompt, so callers need a
// single test.
fw::RatePrompt* ratePromptOf(const AppEnvironment& env) {
    return env.games ? env.games->ratePrompt() : nullptr;
}

}  // namespace

// The argument is moved from at once, so the body reads env_ and not the parameter.
Main::Main(AppEnvironment environment) : env_(std::move(environment)) {
    // These three are used further on without another null test; the clock is dereferenced a few
    // lines below to build the store.
    if (!env_.engine || !env_.storage || !env_.time) {
        throw std::invalid_argument("Main needs the engine, the storage and a clock");
    }
    setName("Main");
    statics().dataManager =
        std::make_unique<ZindoDataManager>(env_.storage, *env_.time, &Logs::getInstance());
    // The listener is added after this call, so a save failing in here raises no alert by itself.
    // It is picked up later, when displayGame() asks the store for unsaved progress.
    statics().dataManager->regenerateLocalState();
    record("Main: progress store");
    // A save that fails tells the player once (the first failure of the run, also one in the line above).
    fw::listen(*statics().dataManager, ZindoDataManager::SAVE_FAILED, fw::ListenerKey(this, "saveFailed"),
               [this](const std::string& why) { onSaveFailed(why); });
    // An instance that already exists is left as it is, and ownsAchievements_ stays false, so the
    // destructor will not destroy what this root did not create.
    if (!ZindoOrvidAchievement::hasInstance()) {
        // The game service's achievement ids are deployment settings; a tag without one is not reported.
        std::map<std::string, std::string> ids;
        for (const auto& [tag, id] : ZindoOrvidAchievement::serviceIdsFrom(fw::Settings::instance())) {
            ids[tag] = id;
        }
        auto& achievements = ZindoOrvidAchievement::createInstance(*statics().dataManager, std::move(ids));
        statics().dataManager->setAchievements(&achievements);
        ownsAchievements_ = true;
    }
    Constants::VERSION_NUMBER = env_.version;
    record("Main: version");
    // The audience measurement reads the furthest checkpoint from the store and shows its notice through
    // the application's dialogs.
    KALMOService::instance().setCheckPointSource(
        [] { return hasDataManager() ? dataManager().getLastActivatedCheckPointNumber() : 0; });
    KALMOService::instance().setDialogs(env_.dialogs);
    // Set as the last step: if anything above throws, no pointer to a half-built root is left
    // behind.
    statics().root = this;
}

// Teardown goes from users to the used: callbacks and the shop first, then navigator, assets and
// children, then the singletons this root created, and the progress store at the end. It repeats
// steps of dispose(), so it does not depend on dispose() having run.
Main::~Main() {
    alive_.revoke();
    loadedCall_.cancel();
    stopShop();
    KALMOService::instance().setCheckPointSource({});
    KALMOService::instance().setDialogs(nullptr);
    // The source set in start() holds the environment's device pointer, which has to be valid only
    // as long as the root lives.
    Trad::instance().setDeviceLanguageSource(nullptr);
    if (env_.ads) {
        InterstitialPacer::getInstance().disconnect();
        InterstitialPacer::getInstance().setTimeSource(nullptr);
    }
    auto& s = statics();
    s.navigator.reset();
    s.assets.reset();
    // What is on the root (a coin counter, a screen) may listen to the progress store: it leaves first.
    removeChildren();
    if (ownsRankingSource_) {
        IRankingSource::setStandard(nullptr);
    }
    // The achievements were created with a reference to the store, so they are destroyed before it
    // is reset below.
    if (ownsAchievements_) {
        ZindoOrvidAchievement::destroyInstance();
    }
    if (ownsNotifications_) {
        NotificationManager::destroyInstance();
    }
    // The save-failure listener captures this, so it is taken off before the store goes.
    if (s.dataManager) {
        s.dataManager->removeEventListenersOf(this);
    }
    s.dataManager.reset();
    if (s.root == this) {
        s.root = nullptr;
    }
}

ZindoDataManager& Main::dataManager() {
    if (!statics().dataManager) {
        throw std::logic_error("The progress store is made by the application's root");
    }
    return *statics().dataManager;
}

bool Main::hasDataManager() {
    return statics().dataManager != nullptr;
}

// Returns a reference to the shared slot itself. It turns empty once dispose() or the destructor
// resets it, so late callers test it before use, as the shop opener does.
const std::shared_ptr<fw::ScreenNavigator>& Main::navigator() {
    return statics().navigator;
}

const std::shared_ptr<fw::AssetManager>& Main::assets() {
    return statics().assets;
}

// The address points into the root's own member and is valid only while that root exists.
const AppEnvironment* Main::runningEnvironment() {
    return statics().root ? &statics().root->env_ : nullptr;
}

Main* Main::running() {
    return statics().root;
}

const AppEnvironment* Main::appEnvironment() {
    return runningEnvironment();
}

void Main::record(const std::string& step) const {
    if (env_.journal) {
        env_.journal->record(step);
    }
}

// The cast keeps the fraction: a window 750 pixels wide over a stage width of 320 would give about
// 2.34. A stage width of 0 or less gives 1.0 in place of a division by zero.
double Main::contentScale() const {
    return Constants::STAGE_WIDTH > 0
               ? env_.engine->windowWidth() / static_cast<double>(Constants::STAGE_WIDTH)
               : 1.0;
}

// The order matters: translations come before the rate prompt, which takes translated strings, and
// the navigator exists before initScreens() dereferences it. The queue is started last, since its
// callback uses the progress bar and leads on to assetsLoaded().
void Main::start(std::shared_ptr<fw::Texture> background, std::shared_ptr<fw::AssetManager> assets) {
    AWall::CURRENT_WORLD_NAME = "orvid";
    record("start: wall world orvid");
    background_ = std::move(background);
    record("start: splash texture");

    // The texts and fonts follow the device's language (a language without a table reads French).
    Trad::instance().setDeviceLanguageSource(
        [device = env_.device] { return device ? device->language() : fw::Device::instance().language(); });
    Trad::instance().init(EmbeddedLocale::load(env_.appFolder / "data"));
    FM::instance().setTextRenderer();
    record("start: translations " + Trad::instance().userLanguage());

    // The texts are looked up once here and copied into the configuration. The launch itself is
    // reported later, after the first queue has proved usable.
    if (auto* prompt = ratePromptOf(env_)) {
        fw::RatePromptConfig config;
        config.storeId = Constants::ORVID_APPLE_ID;
        config.title = Trad::instance().trans("RATE_APP");
        config.message = Trad::instance().trans("LIKE_IT_RATE_IT");
        config.rateLabel = Trad::instance().trans("RATE_NOW");
        config.laterLabel = Trad::instance().trans("ASK_ME_LATER");
        config.neverLabel = Trad::instance().trans("DONT_ASK_AGAIN");
        config.launchesUntilPrompt = 3;
        config.eventsUntilPrompt = 0;
        config.daysUntilPrompt = 1;
        config.daysBeforeReminding = 5;
        prompt->configure(config);
        record("start: rate prompt");
    }

    if (env_.device && env_.device->deviceInfoAvailable()) {
        KALMOService::instance().alertMediametrie();
        KALMOService::instance().xitiSendPage("Lancement::Splashscreen");
        record("start: launch ping and page");
    }

    PlayGamesManager::getInstance().setGameServices(env_.games);
    PlayGamesManager::getInstance().init();
    record("start: game services");

    statics().assets = assets;
    AssetsDictionary::init(assets);
    record("start: assets dictionary");

    // A null splash texture is accepted: no image is made, and assetsLoaded() tests the image
    // before removing it.
    if (background_) {
        backgroundImg_ = std::make_shared<FitScreenImage>(background_);
        backgroundImg_->setName("splash");
        addChild(backgroundImg_);
    }
    record("start: splash image");

    statics().navigator = std::make_shared<fw::ScreenNavigator>();
    statics().navigator->setName("navigator");
    addChild(statics().navigator);
    statics().navigator->listenToBackKey(env_.engine->backKey());
    initScreens();
    record("start: screens");

    progressBar_ = std::make_shared<ProgressBar>(175, 20, 0x000000, 0xEEEEEE, contentScale());
    progressBar_->setName("startProgressBar");
    // Centres the bar, whose width is 175: on a stage width of 320 x is 72.5. Dividing by 2.0
    // keeps the half point.
    progressBar_->setX((Constants::STAGE_WIDTH - 175) / 2.0);
    progressBar_->setY(Constants::STAGE_HEIGHT * 0.9);
    addChild(progressBar_);
    record("start: progress bar");

    // The callbacks below hold this watch beside the raw this pointer, so one that arrives after
    // dispose() or destruction returns before touching a member.
    const fw::AliveToken::Watch alive = alive_.watch();
    record("start: first queue");
    assets->loadQueue([this, alive](double ratio) {
        if (!alive) {
            return;
        }
        if (progressBar_) {
            progressBar_->setRatio(ratio);
        }
        // An exact comparison: a ratio such as 0.99 moves the bar and nothing more, and the start
        // goes on when exactly 1.0 is reported.
        if (ratio == 1.0) {
            // The handle is kept so that dispose() and the destructor can cancel the call while it
            // is still waiting.
            loadedCall_ = env_.engine->juggler().delayedCall(
                [this, alive] {
                    // The watch is tested first because firstQueueUsable() already works on the
                    // root. When the queue is not usable, the failure has been reported in there,
                    // and neither the launch count nor the title follows.
                    if (!alive || !firstQueueUsable()) {
                        return;
                    }
                    if (auto* prompt = ratePromptOf(env_)) {
                        prompt->appLaunched();
                        record("loaded: rate prompt told of the launch");
                    }
                    assetsLoaded();
                },
                0.1);
        }
    });
}

// Virtual, and called from start() and not from the constructor, so an override in a derived class
// takes effect. Title, game and map share one handler that passes the event to ScreenLoader, which
// gets its navigator, assets and manifest later, in assetsLoaded(). The loading screen is
// registered without a handler.
void Main::initScreens() {
    auto& navigator = *statics().navigator;
    auto load = [](fw::Event& e) { ScreenLoader::instance().loadScreen(e); };
    navigator.addScreen(LOADER_SCREEN, Screen::createScreenNavigatorItem<LoadingScreen>());
    navigator.addScreen(TITLE_SCREEN,
                        Screen::createScreenNavigatorItem<TitleScreen>(MAP_SCREEN, load, GAME_SCREEN, load));
    navigator.addScreen(GAME_SCREEN, Screen::createScreenNavigatorItem<GameScreen>(MAP_SCREEN, load));
    navigator.addScreen(MAP_SCREEN,
                        Screen::createScreenNavigatorItem<MapScreen>(TITLE_SCREEN, load, GAME_SCREEN, load));
}

// Reads the whole file, parses it and checks its shape before changing anything. An unreadable
// file, bad JSON, a root that is not an object or a group that is not a list all end in
// std::runtime_error, which assetsLoaded() turns into fail().
nlohmann::json Main::readManifest(const std::filesystem::path& appFolder, bool appendHighDefinition) {
    const auto file = appFolder / "data" / "manifest.json";
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("Cannot read the asset manifest " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json manifest;
    try {
        manifest = fw::JsonText::parse(text.str(), file.string());
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
    if (!manifest.is_object()) {
        throw std::runtime_error(file.string() + ": the manifest is not an object of groups");
    }
    // Checked for the whole manifest up front, so the push_back below works on arrays.
    for (auto it = manifest.begin(); it != manifest.end(); ++it) {
        if (!it.value().is_array()) {
            throw std::runtime_error(file.string() + ": the group \"" + it.key() + "\" is not a list");
        }
    }
    // With "game": [a, b] and "game_2x": [c], "game" becomes [a, b, c] and "game_2x" stays in the
    // manifest as it was.
    if (appendHighDefinition) {
        for (const char* id : {"game", "title", "map"}) {
            const std::string hd = std::string(id) + "_2x";
            // Both names are tested first because operator[] on a non-const JSON object would
            // insert a null entry for an absent key.
            if (manifest.contains(hd) && manifest.contains(id)) {
                for (const auto& entry : manifest[hd]) {
                    manifest[id].push_back(entry);
                }
            }
        }
    }
    return manifest;
}

// Gathers the problems into one message and does not stop at the first: two errors x and y read
// "x; y". The separator is added only when something is already in the text.
bool Main::firstQueueUsable() {
    // Everything of the first queue is the title's: its atlas pages, the splash, the fonts.
    std::string missing;
    for (const auto& error : statics().assets->errors()) {
        missing += (missing.empty() ? "" : "; ") + error;
    }
    if (!fw::FontRegistry::get(Constants::FONT_REGULAR)) {
        missing += (missing.empty() ? "" : "; ") + std::string("the font \"") + Constants::FONT_REGULAR +
                   "\" is not in " + (env_.appFolder / "fonts").string();
    }
    if (missing.empty()) {
        return true;
    }
    fail("the title cannot show: " + missing);
    return false;
}

// With a handler set this returns normally, so the caller must stop by itself; firstQueueUsable()
// returns false and assetsLoaded() returns right after it. The journal entry is written before
// either way out.
void Main::fail(const std::string& message) {
    record("failed: " + message);
    if (!env_.onFatalError) {
        throw std::runtime_error(message);
    }
    env_.onFatalError(message);
}

// Runs once the first queue is usable. Settings go into the screen loader before its init(), the
// splash is released, the services are connected, and displayGame() comes last because it relies
// on them.
void Main::assetsLoaded() {
    // One scale rule for every picture: the screen groups read the folder of the texture scale the first
    // queue was loaded at, and the 2x pages join them exactly when that scale is 2.
    const bool highDefinition = statics().assets && statics().assets->scaleFactor() >= 2.0;
    nlohmann::json manifest;
    try {
        manifest = readManifest(env_.appFolder, highDefinition);
    } catch (const std::exception& e) {
        fail(std::string("the title cannot show: ") + e.what());
        return;
    }
    record(highDefinition ? "loaded: manifest with the _2x groups" : "loaded: manifest");

    auto& loader = ScreenLoader::instance();
    loader.scaleFactor = highDefinition ? 2 : 1;
    loader.soundManager = &SoundEngine::instance();
    loader.active = true;
    loader.setApplicationFolder(env_.appFolder);
    loader.setJuggler(&env_.engine->juggler());
    record("loaded: screen loader settings");

    auto& sound = SoundEngine::instance();
    // The sounds come from the asset manager, so this has to wait for the first queue. click1 and
    // click2 are both registered under the one name "click".
    sound.registerSound("theme", statics().assets->getSound("theme"));
    sound.registerSound("click", statics().assets->getSound("click1"), true);
    sound.registerSound("click", statics().assets->getSound("click2"), true);
    record("loaded: theme and click sounds");

    loader.init(statics().navigator, statics().assets, manifest, LOADER_SCREEN);
    record("loaded: screen loader");

    // The display tree and this member both hold the bar, so it is taken out of the tree and the
    // member is reset as well. The splash image is handled the same way, and its texture is let go
    // after it.
    if (progressBar_) {
        progressBar_->removeFromParent(true);
        progressBar_.reset();
    }
    if (backgroundImg_) {
        backgroundImg_->removeFromParent(true);
        backgroundImg_.reset();
    }
    background_.reset();
    record("loaded: splash released");

    if (fw::PopUpManager::hasInstance()) {
        // The factory makes a new quad on each call, black at half opacity and as large as the
        // stage; it captures nothing, so it does not depend on this root.
        fw::PopUpManager::instance().setOverlayFactory([] {
            auto veil = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0x000000);
            veil->setAlpha(0.5);
            return veil;
        });
    }
    record("loaded: modal veil");
    LeaderboardPopup::setDialogs(env_.dialogs);

    // Opens two gates: before this, displayGame() returns at once and tellUnsavedProgress() shows
    // no alert.
    isAssetsLoaded_ = true;

    auto& facebook = FacebookManager::instance();
    // The network, overlay, clock, store and HTTP client are handed over before init(). The raw
    // store pointer is owned by Statics.
    facebook.setSocialNetwork(env_.social);
    facebook.setOverlay(env_.engine->stagePtr(), Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT);
    facebook.setClock(env_.engine->jugglerPtr());
    facebook.setDataManager(statics().dataManager.get());
    facebook.setHttpClient(env_.http);
    facebook.init();
    IRankingSource::setStandard(std::make_shared<FacebookRankingSource>());
    // Tells the destructor to clear the standard ranking source again; a root that ended before
    // this point leaves it untouched.
    ownsRankingSource_ = true;
    record("loaded: social network");

    if (env_.ads) {
        env_.ads->init(Constants::AD_PUBLISHER_ID, 0);
        // The interstitials between runs are paced on the application's clock.
        InterstitialPacer::getInstance().connect(*env_.ads);
        InterstitialPacer::getInstance().setTimeSource(env_.time);
        record("loaded: advertising");
    }

    auto& push = PushService::instance();
    push.setPushNotifications(env_.push);
    // Without a device this is false, so the production keys are used.
    const bool debugger = env_.device && env_.device->isDebugger();
    if (debugger) {
        push.init(Constants::PUSH_IOS_DEV_APIKEY, Constants::PUSH_ANDROID_DEV_APIKEY,
                  Constants::PUSH_ANDROID_SENDER_ID);
    } else {
        push.init(Constants::PUSH_IOS_PROD_APIKEY, Constants::PUSH_ANDROID_PROD_APIKEY,
                  Constants::PUSH_ANDROID_SENDER_ID);
    }
    record(debugger ? "loaded: push with the development keys" : "loaded: push with the production keys");
    if (env_.push) {
        env_.push->registerForRemoteNotifications();
        record("loaded: push registration");
    }

    displayGame();
}

// Public, so it guards itself against a call before the assets are loaded. Reminders are set up
// ahead of startShop(), which passes notifications_ on to the shop.
void Main::displayGame() {
    if (!isAssetsLoaded_) {
        return;
    }
    statics().navigator->showScreen(TITLE_SCREEN);
    // The title replaces the splash in this very call: no frame shows the stage empty.
    statics().navigator->applyPendingChange();
    record("title shown");
    if (env_.startSocialLogin) {
        FacebookManager::instance().login({}, {});
    }
    // The second test keeps a repeated call from setting up the reminders again.
    if (env_.notifications && !notifications_) {
        // The one instance: the settings popup and the shop reach it through NotificationManager::instance.
        if (!NotificationManager::hasInstance()) {
            NotificationManager::createInstance(*env_.notifications, env_.storage);
            ownsNotifications_ = true;
        }
        notifications_ = &NotificationManager::instance();
        // init() is skipped where reminders are unsupported, but the pointer is kept and still
        // reaches the shop.
        if (notifications_->isSupported()) {
            notifications_->init();
            record("local reminders");
        }
    }
    tellUnsavedProgress();
    logRecoveryReport();
    startShop();
    showDeveloperPopup();
}

// No store or nothing unsaved counts as success. Otherwise one more save is tried, and `why` is
// written only when that fails too.
bool Main::writeUnsavedProgress(std::string& why) {
    if (!statics().dataManager || !statics().dataManager->hasUnsavedProgress()) {
        return true;
    }
    if (statics().dataManager->saveLocalState()) {
        return true;
    }
    why = statics().dataManager->lastSaveError();
    return false;
}

// Each failure is recorded and logged; the alert has its own once-only guard in
// tellUnsavedProgress(). Before the title is shown this leaves just the log, and displayGame()
// asks again.
void Main::onSaveFailed(const std::string& why) {
    record("save failed");
    static const fw::LogChannel channel("Main");
    channel.warning("the player's progress could not be saved: " + why);
    tellUnsavedProgress();
}

void Main::tellUnsavedProgress() {
    // Told once a run of the application, once the alerts can be shown (after the title).
    if (toldUnsaved_ || !isAssetsLoaded_ || !env_.dialogs || !statics().dataManager ||
        !statics().dataManager->hasUnsavedProgress()) {
        return;
    }
    // Set before the alert is shown, so a save failing meanwhile cannot open a second one.
    toldUnsaved_ = true;
    const Trad& trad = Trad::instance();
    fw::AlertRequest alert;
    alert.id = SAVE_FAILED_ALERT;
    alert.title = trad.trans("SAVE_FAIL_TITLE");
    alert.message = trad.trans("SAVE_FAIL_MSG");
    alert.buttons = {trad.trans("OK")};
    env_.dialogs->showAlert(alert);
}

void Main::logRecoveryReport() {
    const auto& report = statics().dataManager->getRecoveryReport();
    // The flag keeps a second displayGame() from logging the same report again.
    if (report && !recoveryLogged_) {
        recoveryLogged_ = true;
        Logs::getInstance().logError(*report, "Saved progress recovered");
    }
}

void Main::showDeveloperPopup() {
    if (env_.developerPopup.empty() || developerPopup_ || !fw::PopUpManager::hasInstance()) {
        return;
    }
    if (env_.developerPopup == "nubo") {
        developerPopup_ = std::make_shared<NuboPopup>(env_.urlOpener);
        fw::PopUpManager::instance().addPopUp(developerPopup_, true, true);
    } else if (env_.developerPopup == "ranking" && IRankingSource::hasStandard()) {
        // As the pause menu does: a login first when nobody is logged in, then the popup and its reading.
        auto open = [this, alive = alive_.watch()] {
            if (!alive || developerPopup_ || !fw::PopUpManager::hasInstance()) {
                return;
            }
            // developerPopup_ holds the general display type, so a typed pointer is kept here for
            // getLeaderboard().
            auto popup = std::make_shared<LeaderboardPopup>();
            developerPopup_ = popup;
            fw::PopUpManager::instance().addPopUp(popup, true, true);
            popup->getLeaderboard();
        };
        if (FacebookManager::instance().isAuthenticated()) {
            open();
        } else {
            FacebookManager::instance().login(open);
        }
    }
    record("developer popup " + env_.developerPopup);
}

void Main::startShop() {
    // Set ahead of the early return, so the shop buttons get their clock even when no shop is
    // made.
    ShopButton::setTimerClock(env_.engine->jugglerPtr());
    // A shop that already exists is kept. shopHost_ then stays empty, which stopShop() reads as
    // not owning the shop.
    if (!env_.ads || ShopManager::hasInstance()) {
        return;
    }
    // Made before the manager, which is given a reference to it; stopShop() destroys them in the
    // reverse order.
    shopHost_ = std::make_unique<OrvidShopHost>(env_.dialogs, env_.social);
    ZindoOrvidAchievement* achievements =
        ZindoOrvidAchievement::hasInstance() ? &ZindoOrvidAchievement::getInstance() : nullptr;
    ShopManager::createInstance(
        {*statics().dataManager, *env_.ads, *shopHost_, &Logs::getInstance(), achievements, notifications_});
    if (notifications_) {
        // A selected free-coins reminder opens the shop on that card; a run in progress is paused first
        // (its pause menu waits under the shop).
        notifications_->setShopOpener([](const std::string& productId) {
            if (!ShopManager::hasInstance() || !fw::PopUpManager::hasInstance()) {
                return;
            }
            // The navigator is empty after dispose(), and the cast gives nullptr when the active
            // screen is not the game, so only a run on screen is paused.
            if (const auto& navigator = statics().navigator) {
                if (auto* run = dynamic_cast<GameScreen*>(navigator->activeScreen().get())) {
                    run->pauseLevel();
                }
            }
            ShopPopup::getInstance().display(productId);
        });
    }
    record("shop");
}

void Main::stopShop() {
    // The popup and the table refer to the store and the host: they go first.
    ShopPopup::destroyInstance();
    if (shopHost_) {
        ShopManager::destroyInstance();
        shopHost_.reset();
    }
}

// Stops what runs on the stage but leaves the progress store alive until the destructor, so
// writeUnsavedProgress() still works after this call.
void Main::dispose() {
    alive_.revoke();
    loadedCall_.cancel();
    if (statics().navigator) {
        statics().navigator.reset();
    }
    stopShop();
    // The reminder manager outlives this call, so its opener is cleared while the pointer is still
    // at hand.
    if (notifications_) {
        notifications_->setShopOpener(nullptr);
    }
    notifications_ = nullptr;
    // The cast gives nullptr for an empty slot or the other popup, so destroy() is called for the
    // ranking popup alone.
    if (auto* ranking = dynamic_cast<LeaderboardPopup*>(developerPopup_.get())) {
        ranking->destroy();
    }
    developerPopup_.reset();
    fw::Sprite::dispose();
}

}  // namespace zindo::orvid
