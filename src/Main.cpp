/*
 * Brings up the story front end in stages and tears it down again. The constructor hands the
 * environment to shared singletons; start() sets up texts, services, the user store, the model and
 * the navigator, then loads the first asset queue. Its completion schedules assetsLoaded(), which
 * prepares adverts, push, sounds and the screen loader before displayGame() replaces the splash
 * with the title or a requested level. The root pointer and the navigator are process-wide, and a
 * watch on alive_ together with a cancellable call keeps late callbacks off a root that has gone.
 */
#include "Main.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "User.h"
#include "display/FitScreenImage.h"
#include "display/ProgressBar.h"
#include "display/Screen.h"
#include "mobile/advert/InterstitialPacer.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/JsonText.h"
#include "platform/core/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/AppFolder.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/services/Advertising.h"
#include "platform/services/GameServices.h"
#include "platform/services/PushNotifications.h"
#include "platform/services/RatePrompt.h"
#include "platform/services/RatePromptConfig.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "screens/ComicsScreen.h"
#include "screens/GameScreen.h"
#include "screens/LevelSelectScreen.h"
#include "screens/LoaderScreen.h"
#include "screens/TitleScreen.h"
#include "screens/WorldSelectScreen.h"
#include "services/KALMOService.h"
#include "services/PlayGamesManager.h"
#include "services/push/PushService.h"
#include "sound/SoundEngine.h"
#include "story/EmbeddedLocale.h"
#include "story/StoryContext.h"
#include "story/StoryController.h"
#include "utils/Assets.h"
#include "utils/AssetsDictionary.h"
#include "utils/FrontEndTexts.h"
#include "utils/ScreenLoader.h"
#include "utils/T.h"

namespace zindo::story {

namespace {

// The root pointer is not owning: the constructor sets it and the destructor clears it. The
// navigator is shared with the display tree and exists only from start() until dispose() or
// destruction.
struct Statics {
    Main* root = nullptr;
    std::shared_ptr<fw::ScreenNavigator> navigator;
};

Statics& statics() {
    static Statics s;
    return s;
}

// Groups the manifest must contain; in high definition each also needs a partner with the suffix
// "_2x".
const char* const kGroups[] = {"title", "world", "level", "game", "comics"};

}  // namespace

// Both checks come before any shared state is touched, so a throw here leaves nothing to undo. The
// second one refuses a new root while another is alive.
Main::Main(orvid::AppEnvironment environment) : env_(std::move(environment)) {
    if (!env_.engine || !env_.storage) {
        throw std::invalid_argument("The story root needs the engine and the storage");
    }
    if (statics().root != nullptr) {
        throw std::logic_error("The story root is made once a process");
    }
    setName("Main");
    statics().root = this;
    StoryContext::setJuggler(&env_.engine->juggler());
    StoryContext::setRandom(env_.random);
    StoryContext::setDialogs(env_.dialogs);
    Constants::VERSION_NUMBER = env_.version;
    // The title's new-version notice shows through the application's dialogs.
    KALMOService::instance().setDialogs(env_.dialogs);
}

// The order matters: callbacks are shut off first, then the display children go, then the model,
// and the user store last among them, because each may still use what is released after it.
Main::~Main() {
    alive_.revoke();
    loadedCall_.cancel();
    InterstitialPacer::getInstance().disconnect();
    InterstitialPacer::getInstance().setTimeSource(nullptr);
    auto& s = statics();
    s.navigator.reset();
    // What is on the root may listen to the model or the store: it leaves first.
    removeChildren();
    // Asking hasInstance() first avoids creating a controller merely to clean it.
    if (StoryController::hasInstance()) {
        StoryController::getInstance().clean();
    }
    // The model was given a raw pointer to this store in start(), so the store may go only after
    // clean().
    user_.reset();
    KALMOService::instance().setDialogs(nullptr);
    T::instance().setDeviceLanguageSource(nullptr);
    FrontEndTexts::use(FrontEndTexts::Table::Edition);
    if (s.root == this) {
        s.root = nullptr;
        StoryContext::reset();
    }
}

// Null before a root is constructed and after it is destroyed.
Main* Main::getInstance() {
    return statics().root;
}

// Empty until start() has made the navigator, and again after dispose().
const std::shared_ptr<fw::ScreenNavigator>& Main::navigator() {
    return statics().navigator;
}

// Runs once the settings are loaded, since it reads store ids from Constants. The background may
// be null, in which case there is no splash; the asset manager may not, as its queue is loaded at
// the end.
void Main::start(std::shared_ptr<fw::Texture> background, std::shared_ptr<fw::AssetManager> assets) {
    background_ = std::move(background);
    // Window pixels per stage point: a window 960 wide on a stage of 480 gives 2.0. The progress
    // bar below is built with this scale.
    StoryContext::setContentScale(Constants::STAGE_WIDTH > 0 ? env_.engine->windowWidth() /
                                                                   static_cast<double>(Constants::STAGE_WIDTH)
                                                             : 1.0);

    // 1. The story texts in the device's language; the shared code follows them.
    T::instance().setDeviceLanguageSource(
        [device = env_.device] { return device ? device->language() : fw::Device::instance().language(); });
    // The language source above has to be in place by now. It captures a copy of the device
    // pointer instead of this, and falls back on the shared device when the environment has none.
    T::instance().init(EmbeddedLocale::load(env_.appFolder / "data"));
    FrontEndTexts::use(FrontEndTexts::Table::Story);

    // 2. The measurement pings.
    if (env_.device && env_.device->deviceInfoAvailable()) {
        KALMOService::instance().alertMediametrie();
        KALMOService::instance().xitiSendPage("Lancement::Splashscreen");
    }

    // 4. The rate-the-app prompt: the story's texts and pacing (events 0,
    // launches 5, days 0, remind 1).
    if (auto* prompt = env_.games ? env_.games->ratePrompt() : nullptr) {
        // The texts are translated on the spot, so this block must stay after the locale is
        // initialised. The store id is empty if no settings were loaded.
        fw::RatePromptConfig config;
        config.storeId = Constants::ORVID_APPLE_ID;
        config.title = T::instance().trans("RATE_APP");
        config.message = T::instance().trans("LIKE_IT_RATE_IT");
        config.rateLabel = T::instance().trans("RATE_NOW");
        config.laterLabel = T::instance().trans("ASK_ME_LATER");
        config.neverLabel = T::instance().trans("DONT_ASK_AGAIN");
        config.eventsUntilPrompt = 0;
        config.launchesUntilPrompt = 5;
        config.daysUntilPrompt = 0;
        config.daysBeforeReminding = 1;
        prompt->configure(config);
    }

    // 5. The game-service connection; the title signs in later.
    PlayGamesManager::getInstance().setGameServices(env_.games);
    // The manager is a singleton and can outlive a root, so it is initialised only from its
    // untouched state.
    if (PlayGamesManager::getInstance().state() == PlayGamesManager::STATE_NOT_INIT) {
        PlayGamesManager::getInstance().init();
    }

    // 6. The social network.
    auto& facebook = orvid::FacebookManager::instance();
    facebook.setSocialNetwork(env_.social);
    facebook.setOverlay(env_.engine->stagePtr(), Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT);
    facebook.init();

    // 7. The assets and the texture-list cache.
    AssetsDictionary::init(assets);

    // 8. The splash.
    if (background_) {
        backgroundImg_ = std::make_shared<FitScreenImage>(background_);
        backgroundImg_->setName("splash");
        addChild(backgroundImg_);
    }

    // 9. The user store, then the model reading the worlds file.
    user_ = std::make_unique<User>(*env_.storage, fw::AppFolder::instance(), fw::MainLoop::instance(),
                                   [](bool soundOn) {
                                       auto& sound = SoundEngine::instance();
                                       if (soundOn) {
                                           sound.unmuteEngine();
                                       } else {
                                           sound.muteEngine();
                                       }
                                   });
    auto& model = StoryController::getInstance();
    // The model borrows the store while user_ keeps ownership; the destructor relies on this when
    // it cleans the model first.
    model.init(user_.get());

    // 10. The current world and level from the progress record.
    int world = 0;
    int level = 0;
    // Ids count from 0, so a missing record or key means the first level of the first world.
    if (const auto* record = user_->userData()) {
        world = record->value("currentWorldId", 0);
        level = record->value("currentLevelId", 0);
    }
    model.setCurrentWorldId(world);
    model.setCurrentLevelId(level);

    // 11. The navigator and the six screens.
    statics().navigator = std::make_shared<fw::ScreenNavigator>();
    statics().navigator->setName("navigator");
    addChild(statics().navigator);
    // Hooked up before the screens are registered; nothing is shown until displayGame().
    statics().navigator->listenToBackKey(env_.engine->backKey());
    initScreens();

    // 12. The first queue behind a progress bar.
    progressBar_ = std::make_shared<ProgressBar>(175, 20, 0x000000, 0xEEEEEE, StoryContext::contentScale());
    progressBar_->setName("startProgressBar");
    // Centres the bar, whose width of 175 is repeated here: on a stage of 480 x 320 it sits at x
    // 152.5 and y 288.
    progressBar_->setX((Constants::STAGE_WIDTH - 175) / 2.0);
    progressBar_->setY(Constants::STAGE_HEIGHT * 0.9);
    addChild(progressBar_);

    // Both callbacks below hold this watch by value, so they can tell that the root is gone
    // without touching this.
    auto alive = alive_.watch();
    assets->loadQueue([this, alive](double ratio) {
        if (!alive) {
            return;
        }
        if (progressBar_) {
            progressBar_->setRatio(ratio);
        }
        // Leaves the loading callback before going on: the juggler runs assetsLoaded() 0.1 seconds
        // later. The handle is kept so that dispose() and the destructor can cancel it.
        if (ratio == 1.0) {
            loadedCall_ = env_.engine->juggler().delayedCall(
                [this, alive] {
                    // The root may have been disposed during the delay, so the watch is read
                    // again.
                    if (!!alive) {
                        assetsLoaded();
                    }
                },
                0.1);
        }
    });
}

// Registers the screens without showing one. After the screen type, the arguments are pairs of a
// target screen and the handler for going there, and every handler passes its event to the
// ScreenLoader. The order of the pairs differs from screen to screen, so it cannot be copied from
// one to another.
void Main::initScreens() {
    auto& navigator = *statics().navigator;
    auto load = [](fw::Event& e) { ScreenLoader::instance().loadScreen(e); };
    navigator.addScreen(LOADER_SCREEN, Screen::createScreenNavigatorItem<LoaderScreen>());
    navigator.addScreen(
        TITLE_SCREEN, Screen::createScreenNavigatorItem<TitleScreen>(WORLD_SCREEN, load, LEVEL_SCREEN, load));
    navigator.addScreen(WORLD_SCREEN, Screen::createScreenNavigatorItem<WorldSelectScreen>(
                                          LEVEL_SCREEN, load, TITLE_SCREEN, load));
    navigator.addScreen(LEVEL_SCREEN,
                        Screen::createScreenNavigatorItem<LevelSelectScreen>(
                            GAME_SCREEN, load, WORLD_SCREEN, load, COMICS_SCREEN, load, TITLE_SCREEN, load));
    navigator.addScreen(
        GAME_SCREEN, Screen::createScreenNavigatorItem<GameScreen>(LEVEL_SCREEN, load, COMICS_SCREEN, load,
                                                                   TITLE_SCREEN, load, WORLD_SCREEN, load));
    navigator.addScreen(COMICS_SCREEN, Screen::createScreenNavigatorItem<ComicsScreen>(
                                           GAME_SCREEN, load, LEVEL_SCREEN, load, WORLD_SCREEN, load));
}

// Throws std::runtime_error beginning with the origin for bad JSON, a group that is not a list or
// a missing group. The merge below therefore works on lists only.
nlohmann::json Main::parseManifest(const std::string& text, const std::string& origin,
                                   bool appendHighDefinition) {
    nlohmann::json manifest = fw::JsonText::parseOrDiscarded(text);
    if (manifest.is_discarded()) {
        throw std::runtime_error(origin + ": the manifest is not valid JSON");
    }
    if (!manifest.is_object()) {
        throw std::runtime_error(origin + ": the manifest is not an object of groups");
    }
    // Covers every key, including the "_2x" groups and names outside kGroups.
    for (auto it = manifest.begin(); it != manifest.end(); ++it) {
        if (!it.value().is_array()) {
            throw std::runtime_error(origin + ": the group \"" + it.key() + "\" is not a list");
        }
    }
    for (const char* id : kGroups) {
        if (!manifest.contains(id)) {
            throw std::runtime_error(origin + ": the group \"" + std::string(id) + "\" is missing");
        }
    }
    if (appendHighDefinition) {
        for (const char* id : kGroups) {
            const std::string hd = std::string(id) + "_2x";
            if (!manifest.contains(hd)) {
                throw std::runtime_error(origin + ": the group \"" + hd + "\" is missing");
            }
            // Appends after the plain entries: with two in "title" and three in "title_2x",
            // "title" ends with five and "title_2x" stays as it was. The list being read is not
            // the one that grows, so the loop is undisturbed.
            for (const auto& entry : manifest[hd]) {
                manifest[id].push_back(entry);
            }
        }
    }
    return manifest;
}

// Passes the file's path on as the origin, so parse errors name the file too.
nlohmann::json Main::readManifest(const std::filesystem::path& appFolder, bool appendHighDefinition) {
    const auto file = appFolder / MANIFEST_FILE;
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("Cannot read the story asset manifest " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseManifest(text.str(), file.string(), appendHighDefinition);
}

void Main::assetsLoaded() {
    // 13. Advertising.
    if (env_.ads) {
        env_.ads->init(Constants::AD_PUBLISHER_ID, 0);
        // The story's interstitials are paced on the application's clock.
        InterstitialPacer::getInstance().connect(*env_.ads);
        // The destructor removes this time source again, as the pacer is a singleton that outlasts
        // the root.
        InterstitialPacer::getInstance().setTimeSource(env_.time);
    }
    // 14. Push, with the development keys under a debugger.
    auto& push = PushService::instance();
    push.setPushNotifications(env_.push);
    if (env_.device && env_.device->isDebugger()) {
        push.init(Constants::PUSH_IOS_DEV_APIKEY, Constants::PUSH_ANDROID_DEV_APIKEY,
                  Constants::PUSH_ANDROID_SENDER_ID);
    } else {
        push.init(Constants::PUSH_IOS_PROD_APIKEY, Constants::PUSH_ANDROID_PROD_APIKEY,
                  Constants::PUSH_ANDROID_SENDER_ID);
    }

    // 15. The manifest.
    // The screen groups follow the texture scale of the first queue (the 2x pages exactly at scale 2).
    const bool highDefinition = Assets::assets() && Assets::assets()->scaleFactor() >= 2.0;
    nlohmann::json manifest;
    try {
        manifest = readManifest(env_.appFolder, highDefinition);
    } catch (const std::exception& e) {
        // Without its manifest no screen can show: the program says so and ends.
        if (!env_.onFatalError) {
            throw;
        }
        env_.onFatalError(std::string("the title cannot show: ") + e.what());
        return;
    }

    // 16. The theme and the two clicks.
    auto& sound = SoundEngine::instance();
    const auto& assets = Assets::assets();
    sound.registerSound("theme", assets->getSound("theme"));
    // Both click sounds are registered under one name, each with the extra flag that the theme
    // does without.
    sound.registerSound("click", assets->getSound("click1"), true);
    sound.registerSound("click", assets->getSound("click2"), true);

    // 17. The screen loader.
    auto& loader = ScreenLoader::instance();
    // Follows the same flag as the manifest, so the loader's scale and the listed assets agree:
    // 2.0 gives 2 with the "_2x" entries, 1.5 gives 1 without them.
    loader.scaleFactor = highDefinition ? 2 : 1;
    loader.soundManager = &sound;
    loader.active = true;
    loader.setApplicationFolder(env_.appFolder);
    loader.setJuggler(&env_.engine->juggler());
    loader.init(statics().navigator, assets, manifest, LOADER_SCREEN);

    // 18. The popups' veil.
    if (fw::PopUpManager::hasInstance()) {
        // The factory captures nothing and reads the stage size whenever a veil is made, so it
        // does not depend on this root staying alive.
        fw::PopUpManager::instance().setOverlayFactory([] {
            auto veil = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0x000000);
            veil->setAlpha(VEIL_ALPHA);
            return veil;
        });
    }

    // 19. The title.
    isAssetsLoaded_ = true;
    displayGame();
}

void Main::displayGame() {
    if (!isAssetsLoaded_) {
        return;
    }
    if (progressBar_) {
        progressBar_->removeFromParent(true);
        progressBar_.reset();
    }
    if (backgroundImg_) {
        backgroundImg_->removeFromParent(true);
        backgroundImg_.reset();
    }
    // Dropped after the splash image that was built on it.
    background_.reset();
    // A requested level that cannot be opened falls through to the title.
    if (!storyLevel().empty() && openStoryLevel(storyLevel())) {
        return;
    }
    statics().navigator->showScreen(TITLE_SCREEN);
    statics().navigator->applyPendingChange();
}

// Takes world and level counted from 1 and joined by a dash: "2-3" becomes world index 1 and level
// index 2. Returns false, with a message on the error stream, when the level cannot be opened, and
// then leaves the current ids unchanged.
bool Main::openStoryLevel(const std::string& worldAndLevel) {
    auto& model = StoryController::getInstance();
    const auto dash = worldAndLevel.find('-');
    if (!model.isInitialized() || dash == std::string::npos) {
        std::cerr << "--story-level " << worldAndLevel << ": the worlds are not read; the title shows\n";
        return false;
    }
    int world = 0;
    int level = 0;
    try {
        world = std::stoi(worldAndLevel.substr(0, dash)) - 1;
        level = std::stoi(worldAndLevel.substr(dash + 1)) - 1;
    } catch (const std::exception&) {
        // Text that is not a number is turned into an index the range check below refuses.
        world = -1;
    }
    const auto& labels = model.getWorldsLabel();
    // The world is tested first, so the level count is asked only for a world that exists.
    if (world < 0 || world >= static_cast<int>(labels.size()) || level < 0 ||
        level >= model.getNumLevelFromWorld(world)) {
        std::cerr << "--story-level " << worldAndLevel << ": no such level; the title shows\n";
        return false;
    }
    // The ids and the world's game assets are set before the load is requested, so that the game
    // screen starts on the chosen level.
    model.setCurrentWorldId(world);
    model.setCurrentLevelId(level);
    LevelSelectScreen::setGameAssetsForWorld(labels[static_cast<std::size_t>(world)], labels);
    ScreenLoader::instance().loadScreen(GAME_SCREEN);
    return true;
}

// Silences the pending callbacks before the base class disposes the display tree. The root pointer
// stays set until destruction, so getInstance() still answers after this while navigator() is
// empty.
void Main::dispose() {
    alive_.revoke();
    loadedCall_.cancel();
    statics().navigator.reset();
    fw::Sprite::dispose();
}

}  // namespace zindo::story
