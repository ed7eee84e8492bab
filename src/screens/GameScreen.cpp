/*
 * Runs one story level after another on a single screen: it loads the level file, starts the
 * controller, and reacts to win, death, pause and restart. state_ decides what each handler may do
 * and, after the fade to black, what comes next. Handlers that end a level set state_ and call
 * playTransitionOut(); the path then goes through transitionOutComplete(), perhaps an advert, to
 * afterInterstitial(), which restarts, loads the next level or leaves. The level runs on juggler_,
 * which stops during a pause, while fades, menus and delays use the main clock. Callbacks on that
 * clock can outlast the screen, hence the alive_ tokens.
 */
#include "screens/GameScreen.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "Main.h"
#include "game/achievement/ZindoAchievement.h"
#include "game/core/AssetGameArt.h"
#include "game/core/GameController.h"
#include "game/core/PlaceholderGameArt.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "game/events/LevelEvent.h"
#include "game/obstacle/wall/AWall.h"
#include "game/ui/GameCompletePopup.h"
#include "game/ui/GameHUD.h"
#include "game/ui/LevelRecap.h"
#include "game/ui/PauseMenu.h"
#include "mobile/advert/InterstitialPacer.h"
#include "platform/core/Event.h"
#include "platform/core/EventType.h"
#include "platform/core/JsonText.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/Quad.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Device.h"
#include "platform/services/AlertRequest.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeDialogs.h"
#include "platform/services/RatePrompt.h"
#include "screens/ComicsScreen.h"
#include "sound/SoundEngine.h"
#include "story/StoryContext.h"
#include "story/StoryController.h"
#include "utils/Assets.h"
#include "utils/AssetsDictionary.h"
#include "utils/logger/Logs.h"

namespace zindo::story {

namespace {

// Holds the clock of the running game screen. Returning a reference lets initialize() set it and
// destroyParts() clear it.
fw::Juggler*& currentClock() {
    static fw::Juggler* clock = nullptr;
    return clock;
}

const std::string kGameMusic = "gameMusic";

}  // namespace

// Null before a game screen is initialized and after the screen that set it has destroyed its
// parts, so callers must check.
fw::Juggler* GameScreen::juggler() {
    return currentClock();
}

// Stars are whole thirds of the coins, rounded down: 7 of 10 gives 2.1 and so 2 stars, 9 of 10
// gives 2.7 and still 2. Three stars need all the coins. Surplus coins are capped at the total,
// and a level without coins gives 0.
int GameScreen::starsFor(std::int32_t coinsCollected, std::int32_t numCoins) {
    if (numCoins <= 0 || coinsCollected <= 0) {
        return 0;
    }
    const std::int32_t collected = coinsCollected > numCoins ? numCoins : coinsCollected;
    return static_cast<int>(std::floor(static_cast<double>(collected) / numCoins * 3));
}

// A next id equal to the current one means the world has no further standard level. A bonus level
// goes back to the grid whatever the next id is.
GameScreen::NextRoute GameScreen::nextRoute(bool bonusLevel, int current, int nextStandard) {
    if (bonusLevel) {
        return NextRoute::LevelGrid;
    }
    return nextStandard == current ? NextRoute::EndOfWorld : NextRoute::InPlace;
}

// The name must begin with "end"; an empty name or an intro comics gives false.
bool GameScreen::showsEndComics(const std::string& comicsName) {
    return comicsName.rfind("end", 0) == 0;
}

// Worlds are counted from 0 and the last one stays put: with 4 worlds, 2 leads to 3 and 3 stays 3.
int GameScreen::worldAfterEndComics(int currentWorld, int numWorlds) {
    return currentWorld < numWorlds - 1 ? currentWorld + 1 : currentWorld;
}

GameScreen::GameScreen() {
    setName("gameScreen");
}

// Also covers a screen deleted without dispose(). After dispose() the second destroyParts()
// returns at once through destroyed_.
GameScreen::~GameScreen() {
    alive_.revoke();
    destroyParts();
}

// The clock for whatever must keep moving while the level is paused, such as the pause shade and
// the menus. Throws when the story context has none, so teardown code asks StoryContext directly
// instead.
fw::Juggler& GameScreen::mainClock() const {
    if (StoryContext::juggler() == nullptr) {
        throw std::logic_error("GameScreen: no main clock");
    }
    return *StoryContext::juggler();
}

void GameScreen::initialize() {
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    juggler_ = std::make_unique<fw::Juggler>();
    // Set before the controller and the HUD are built, so juggler() already answers during their
    // construction.
    currentClock() = juggler_.get();

    const auto& assets = Assets::assets();
    if (!assets) {
        throw std::logic_error("GameScreen: no asset manager");
    }
    // context_ receives plain pointers to these objects, and the placeholder art refers to art_,
    // so they must live as long as the controller uses them.
    art_ = std::make_unique<AssetGameArt>(*assets, &AssetsDictionary::instance());
    placeholderArt_ = std::make_unique<PlaceholderGameArt>(*assets, *art_);
    sound_ = std::make_unique<SoundEngineSoundPlayer>(SoundEngine::instance());
    context_.random = StoryContext::random();
    context_.art = placeholderArt_.get();
    context_.sound = sound_.get();
    context_.services = &services_;
    context_.stageWidth = S;
    context_.stageHeight = H;
    gameController_ = std::make_shared<GameController>(context_, StoryController::getInstance(), 60.0);
    gameController_->setName("storyGameController");
    addChild(gameController_);

    // The environment and its services are optional: without them the popup gets an empty language
    // and no URL opener, and the rate prompt is not connected.
    const orvid::AppEnvironment* env = Main::getInstance() ? &Main::getInstance()->environment() : nullptr;
    const std::string deviceLanguage = env && env->device ? env->device->language() : std::string();
    gameCompletePopup_ =
        std::make_shared<GameCompletePopup>(mainClock(), deviceLanguage, env ? env->urlOpener : nullptr);
    gameCompletePopup_->setVisible(false);
    if (auto* prompt = env && env->games ? env->games->ratePrompt() : nullptr) {
        gameCompletePopup_->ratePromptEvent = [prompt] { return prompt->significantEvent(); };
    }
    pauseMenu_ = std::make_shared<PauseMenu>(mainClock());
    gameHUD_ = std::make_shared<GameHUD>();
    gameHUD_->setVisible(false);
    gameHUD_->setTouchable(false);
    levelRecap_ = std::make_shared<LevelRecap>(*juggler_);
    // The displayed time freezes at the hero's death, although the controller may go on reporting
    // until the restart.
    gameController_->timerUpdated->add(fw::ListenerKey(this, "timer"), [this] {
        if (!heroDead_) {
            gameHUD_->updateTime(gameController_->getPlayedTime());
        }
    });
    addChild(gameHUD_);
    addChild(pauseMenu_);
    addChild(gameCompletePopup_);
    addChild(levelRecap_);

    // The level clock advances by the time the frame event carries. Skipping it in the paused
    // state freezes everything scheduled on juggler_.
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "clock"), [this](fw::Event& e) {
        if (juggler_ && state_ != STATE_PAUSED) {
            juggler_->advanceTime(e.dataOr<double>(0.0));
        }
    });

    // The model may still be loading. The level then waits for its signal, and the token guards
    // against a screen that is gone by that time.
    auto& model = StoryController::getInstance();
    if (model.isInitialized()) {
        loadLevel();
    } else {
        waitingForModel_ = true;
        auto alive = alive_.watch();
        model.initialized.addOnce(fw::ListenerKey(this, "modelReady"), [this, alive] {
            if (!!alive) {
                waitingForModel_ = false;
                loadLevel();
            }
        });
    }
    SoundEngine::instance().playMusic(kGameMusic, 0.3);
    setBackButtonHandler([this] { pauseGameHandler(); });
    // Leaving the application pauses a level in play.
    if (env && env->engine) {
        // The engine is remembered so that destroyParts() can take this listener off. The pause
        // handler ignores a deactivation unless a level is being played.
        engine_ = env->engine;
        engine_->deactivated().add(fw::ListenerKey(this, "deactivate"), [this] { pauseGameHandler(); });
    }
}

// Reads and parses the current level's file. A failure at any step, from the model lookup to the
// parser, ends in levelLoadFailed(). currentLevelInfo_ is replaced only once a complete level
// exists.
void GameScreen::loadLevel() {
    auto& model = StoryController::getInstance();
    std::string file;
    try {
        AWall::CURRENT_WORLD_NAME = model.getWorld().value("label", std::string("home"));
        file = model.levelFileName();
        const auto folder =
            Main::getInstance() ? Main::getInstance()->environment().appFolder : std::filesystem::path(".");
        std::ifstream in(folder / file);
        if (!in) {
            throw std::runtime_error("cannot read " + file);
        }
        auto json = fw::JsonText::parse(in, file);
        auto level = LevelGenerator::generateLevelInfo(json);
        if (!level) {
            throw std::runtime_error("no level in " + file);
        }
        currentLevelInfo_ = std::move(level);
    } catch (const std::exception& error) {
        // file is still empty when the model failed before naming it; the message then reads "The
        // level file cannot be played".
        levelLoadFailed(std::string("The level ") + (file.empty() ? "file" : file) +
                        " cannot be played: " + error.what());
        return;
    }
    // The controller plays a copy, so the parsed level stays unchanged for restarts, which do not
    // read the file again.
    startLevel(currentLevelInfo_->copy());
}

// Leaves through the normal fade and exit path instead of staying on a screen without a level.
// Clearing displayEndComics_ makes that path end at the level screen. Without a dialog service the
// message still goes to the error output.
void GameScreen::levelLoadFailed(const std::string& message) {
    std::cerr << message << "\n";
    if (auto* dialogs = StoryContext::dialogs()) {
        fw::AlertRequest request;
        request.id = 1900;
        request.title = "";
        request.message = message;
        request.buttons = {"OK"};
        dialogs->showAlert(request);
    }
    state_ = STATE_EXITING;
    displayEndComics_ = false;
    setBackButtonHandler(nullptr);
    playTransitionOut();
}

// Removes the listeners before adding them, so repeated calls do not make a coin or a win count
// twice. With false it only removes them, which keeps late events of an ending level out.
void GameScreen::listenController(bool on) {
    const fw::ListenerKey key(this, "controller");
    fw::unlisten(*gameController_, GameController::STATUS_WIN, key);
    fw::unlisten(*gameController_, GameController::COIN_COLLECTED, key);
    fw::unlisten(*gameController_, LevelEvent::RESTART_LEVEL, key);
    fw::unlisten(*gameController_, LevelEvent::ASK_REVIVE, key);
    if (!on) {
        return;
    }
    fw::listen(*gameController_, GameController::STATUS_WIN, key,
               [this](fw::Event&) { gameCompleteHandler(); });
    fw::listen(*gameController_, GameController::COIN_COLLECTED, key, [this](fw::Event&) {
        // Coins are counted in any case, but the HUD is updated only when the level has a coin
        // total.
        ++coinsCollected_;
        if (numCoins_ > 0) {
            gameHUD_->addCoins(1);
        }
    });
    fw::listen(*gameController_, LevelEvent::RESTART_LEVEL, key, [this] { restartGameHandler(); });
    fw::listen(*gameController_, LevelEvent::ASK_REVIVE, key, [this] { heroDied(); });
}

// Switched on when the level introduction ends and off at a win or restart, so the HUD buttons act
// only during play. As with the controller, removal comes first to avoid doubled listeners.
void GameScreen::listenHUD(bool on) {
    const fw::ListenerKey key(this, "hud");
    gameHUD_->removeEventListener(GameHUD::RESTART_LEVEL, key);
    gameHUD_->removeEventListener(GameHUD::PAUSE_LEVEL, key);
    if (!on) {
        return;
    }
    gameHUD_->addEventListener(GameHUD::RESTART_LEVEL, key, [this](fw::Event&) { restartGameHandler(); });
    gameHUD_->addEventListener(GameHUD::PAUSE_LEVEL, key, [this](fw::Event&) { pauseGameHandler(); });
}

// Shared by first start, next level and restart. It resets the per-level flags and listens to the
// controller before starting it, so events raised during the start are not missed. Play itself
// waits for removeLevelIntroduction().
void GameScreen::startLevel(std::shared_ptr<LevelInfo> level) {
    state_ = STATE_PLAYING;
    numCoins_ = level->numCoins() > 0 ? level->numCoins() : 0;
    coinsCollected_ = 0;
    released_ = false;
    heroDead_ = false;
    listenController(true);
    gameController_->startLevel(level);
    // A clear pane takes the touches that no picture of the level takes.
    touchPane_ = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0xFFFFFF);
    touchPane_->setAlpha(0);
    // Index 0 puts the pane behind the level's pictures. It is made anew for each level because
    // afterInterstitial() clears all children of the controller.
    gameController_->addChildAt(touchPane_, 0);
    gameHUD_->init(numCoins_);
    gameHUD_->setVisible(true);
    // Centres the popup with its background size. The x stays; gameCompleteAction() sets y again
    // for the slide-in.
    gameCompletePopup_->setPosition((Constants::STAGE_WIDTH - gameCompletePopup_->bgWidth()) / 2,
                                    (Constants::STAGE_HEIGHT - gameCompletePopup_->bgHeight()) / 2);
    playTransitionIn();
    Logs::getInstance().resetCountInfo("jump");
    // A start that cannot be recorded is only logged; the level is played all the same.
    try {
        StoryController::getInstance().updateNumStartedUserData();
    } catch (const std::exception& error) {
        std::cerr << "GameScreen: the start is not counted: " << error.what() << "\n";
    }
}

// Reuses the black quad left by playTransitionOut(), so the new level appears from the same black.
// On the first level there is none, and an opaque one is made. Once it has faded the level recap
// starts, and its signal releases the game.
void GameScreen::playTransitionIn() {
    if (!transitionQuad_) {
        transitionQuad_ =
            std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0x000000);
        transitionQuad_->setName("transitionQuad");
        transitionQuad_->setAlpha(1);
    }
    // Added again so that it lies above whatever startLevel() has put on the stage.
    addChild(transitionQuad_);
    mainClock().removeTweens(transitionQuad_.get());
    auto alive = alive_.watch();
    mainClock().tween(transitionQuad_, 0.3, {{"alpha", 0.0}})->onComplete([this, alive] {
        // The main clock does not belong to this screen, so the fade can end after the parts have
        // been destroyed.
        if (!alive || destroyed_) {
            return;
        }
        if (transitionQuad_) {
            transitionQuad_->removeFromParent(true);
            transitionQuad_.reset();
        }
        levelRecap_->init();
        levelRecap_->readyToBeRealeased->add(fw::ListenerKey(this, "release"),
                                             [this] { removeLevelIntroduction(); });
    });
}

// The recap can finish while the pause menu is open. The game then stays stopped and released_
// tells resumeGameHandler() to start it later.
void GameScreen::removeLevelIntroduction() {
    released_ = true;
    if (state_ == STATE_PLAYING) {
        gameController_->resumeGame();
    }
    listenHUD(true);
    gameHUD_->setTouchable(true);
}

// Reached from the HUD, the back key and the application's deactivation. Acting only in the
// playing state makes repeated or late calls harmless, for example a deactivation while the menu
// is already open.
void GameScreen::pauseGameHandler() {
    if (state_ != STATE_PLAYING) {
        return;
    }
    state_ = STATE_PAUSED;
    // While paused the back key resumes; resuming or restarting gives it back its pause role.
    setBackButtonHandler([this] { resumeGameHandler(); });
    if (!pauseQuad_) {
        pauseQuad_ = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_WIDTH, 0x000000);
        pauseQuad_->setName("pauseQuad");
    }
    mainClock().removeTweens(pauseQuad_.get());
    pauseQuad_->setAlpha(0);
    addChild(pauseQuad_);
    mainClock().tween(pauseQuad_, 0.2, {{"alpha", 0.4}});
    gameController_->pauseGame();
    gameHUD_->setVisible(false);
    levelRecap_->isActivated = false;
    // Added after the shade so that the menu lies above it.
    addChild(pauseMenu_);
    pauseMenu_->show();
    const fw::ListenerKey key(this, "menu");
    // The menu is kept from one pause to the next, so the listeners of the last pause are removed
    // before new ones are added.
    pauseMenu_->removeEventListener(PauseMenu::RESUME_LEVEL, key);
    pauseMenu_->removeEventListener(PauseMenu::RESTART_LEVEL, key);
    pauseMenu_->removeEventListener(PauseMenu::EXIT_LEVEL, key);
    pauseMenu_->addEventListener(PauseMenu::RESUME_LEVEL, key, [this](fw::Event&) { resumeGameHandler(); });
    pauseMenu_->addEventListener(PauseMenu::RESTART_LEVEL, key, [this](fw::Event&) { restartGameHandler(); });
    pauseMenu_->addEventListener(PauseMenu::EXIT_LEVEL, key,
                                 [this](fw::Event&) { backToLevelMenuHandler(); });
}

// Resuming takes two steps: the menu hides first, and the game goes on when it reports HIDDEN.
// Until then state_ stays paused, which keeps juggler_ stopped and makes the back key's pause
// handler do nothing.
void GameScreen::resumeGameHandler() {
    if (state_ != STATE_PAUSED || !pauseMenu_->isActive()) {
        return;
    }
    pauseMenu_->hidePauseMenu();
    setBackButtonHandler([this] { pauseGameHandler(); });
    mainClock().removeTweens(pauseQuad_.get());
    mainClock().tween(pauseQuad_, 0.3, {{"alpha", 0.0}});
    const fw::ListenerKey key(this, "hidden");
    pauseMenu_->addEventListener(PauseMenu::HIDDEN, key, [this, key](fw::Event&) {
        // Works once per resume. If a restart or exit was chosen while the menu was hiding, the
        // state is no longer paused and the level must not be set running again.
        pauseMenu_->removeEventListener(PauseMenu::HIDDEN, key);
        if (state_ != STATE_PAUSED) {
            return;
        }
        state_ = STATE_PLAYING;
        if (pauseQuad_) {
            mainClock().removeTweens(pauseQuad_.get());
            pauseQuad_->removeFromParent();
        }
        gameHUD_->setVisible(true);
        levelRecap_->isActivated = true;
        // A pause taken during the recap returns to the recap; the game then starts from
        // removeLevelIntroduction().
        if (released_) {
            gameController_->resumeGame();
        }
    });
}

// Death and win exclude each other: whichever comes first blocks the other, here and in
// gameCompleteHandler().
void GameScreen::heroDied() {
    if (heroDead_ || state_ == STATE_COMPLETE) {
        return;
    }
    // No revive in a story level: the level starts again a moment later, as the retry button does.
    heroDead_ = true;
    auto alive = alive_.watch();
    deathCall_ = mainClock().delayedCall(
        [this, alive] {
            // The main clock also runs during a pause, so the delay can end with the menu open;
            // the restart then happens from the paused state.
            if (!!alive && heroDead_ && (state_ == STATE_PLAYING || state_ == STATE_PAUSED)) {
                restartGameHandler();
            }
        },
        DEATH_RESTART_DELAY);
}

// Takes input away at once but leaves the level running for WIN_DELAY before gameCompleteAction()
// stops it. The new state also blocks a pause in between.
void GameScreen::gameCompleteHandler() {
    if (state_ == STATE_COMPLETE || heroDead_) {
        return;
    }
    gameController_->stopListenTouchEvent();
    listenHUD(false);
    gameHUD_->setVisible(false);
    state_ = STATE_COMPLETE;
    auto alive = alive_.watch();
    winCall_ = mainClock().delayedCall(
        [this, alive] {
            if (!!alive && state_ == STATE_COMPLETE) {
                gameCompleteAction();
            }
        },
        WIN_DELAY);
}

// Stops the level, stores stars and time, and slides in the result popup. If storing fails, result
// keeps its default values and the popup still opens, so the player can go on.
void GameScreen::gameCompleteAction() {
    gameController_->pauseGame();
    // Requested here, ahead of the moment transitionOutComplete() tries to show one.
    InterstitialPacer::getInstance().loadAd();
    const int stars = starsFor(coinsCollected_, numCoins_);
    const std::int32_t time = gameController_->getPlayedTime();
    StoryController::LevelResult result;
    try {
        result = StoryController::getInstance().updateLevelUserData(stars, time);
    } catch (const std::exception& error) {
        std::cerr << "GameScreen: the result is not stored: " << error.what() << "\n";
    }
    const fw::ListenerKey key(this, "popup");
    // The popup serves all levels of the screen, so listeners from an earlier win are cleared
    // before these are added.
    gameCompletePopup_->removeEventListenersOf(this);
    gameCompletePopup_->addEventListener(GameCompletePopup::RESTART_LEVEL, key,
                                         [this](fw::Event&) { restartGameHandler(); });
    gameCompletePopup_->addEventListener(GameCompletePopup::EXIT_LEVEL, key,
                                         [this](fw::Event&) { backToLevelMenuHandler(); });
    gameCompletePopup_->addEventListener(GameCompletePopup::NEXT_LEVEL, key,
                                         [this](fw::Event&) { loadNextLevelHandler(); });
    gameCompletePopup_->setData(coinsCollected_, numCoins_, time, result.medal, result.newRecord);
    addChild(gameCompletePopup_);
    // Starts just above the stage and drops to the centre: a popup 200 high on a stage 320 high
    // moves from -200 to 60.
    gameCompletePopup_->setY(-gameCompletePopup_->bgHeight());
    gameCompletePopup_->setVisible(true);
    auto alive = alive_.watch();
    mainClock()
        .tween(gameCompletePopup_, 0.5,
               {{"y", (Constants::STAGE_HEIGHT - gameCompletePopup_->bgHeight()) / 2}}, "easeOutBack")
        ->onComplete([this, alive] {
            // The player may have chosen a button before the slide ended; the animation then must
            // not start.
            if (!!alive && state_ == STATE_COMPLETE && gameCompletePopup_) {
                gameCompletePopup_->startAnimation();
            }
        });
}

// Chooses the route and then fades out. Removing the listeners and touches first keeps a second
// press from skipping a level.
void GameScreen::loadNextLevelHandler() {
    if (state_ != STATE_COMPLETE) {
        return;
    }
    gameCompletePopup_->removeEventListenersOf(this);
    gameCompletePopup_->setTouchable(false);
    auto& model = StoryController::getInstance();
    const bool bonus = model.getLevel().value("special", false);
    const int current = model.currentLevelId();
    // Passing the current id as both arguments lets nextRoute() compare the answer with it. A
    // bonus level does not ask for a next one.
    const int next = bonus ? current : model.getNextStandardLevelId(current, current);
    switch (nextRoute(bonus, current, next)) {
        case NextRoute::LevelGrid:
            state_ = STATE_EXITING;
            break;
        case NextRoute::EndOfWorld:
            state_ = STATE_EXITING;
            displayEndComics_ = true;
            break;
        case NextRoute::InPlace:
            // state_ stays complete on this route, which makes afterInterstitial() call
            // loadLevel(). The id must be set before that, since the file name comes from the
            // model.
            model.setCurrentLevelId(next);
            break;
    }
    playTransitionOut();
}

// Accepts a restart from play, pause or the result popup. It is ignored while the screen is
// initializing, already restarting or leaving, so two requests cause one fade.
void GameScreen::restartGameHandler() {
    if (state_ == STATE_RESTARTING || state_ == STATE_EXITING || state_ == STATE_INITIALIZING) {
        return;
    }
    coinsCollected_ = 0;
    // A manual restart after a death must not be followed by the automatic one.
    deathCall_.cancel();
    listenController(false);
    listenHUD(false);
    gameHUD_->setTouchable(false);
    if (state_ == STATE_COMPLETE) {
        winCall_.cancel();
        gameCompletePopup_->removeEventListenersOf(this);
        gameCompletePopup_->deactivate();
    } else if (state_ == STATE_PAUSED) {
        pauseMenu_->hidePauseMenu();
        if (pauseQuad_) {
            mainClock().removeTweens(pauseQuad_.get());
            // The callback holds the quad weakly and does not use the screen, so it stays valid if
            // either is gone. The quad is taken off without disposal because the next pause uses
            // it again.
            std::weak_ptr<fw::Quad> quad = pauseQuad_;
            mainClock().tween(pauseQuad_, 0.2, {{"alpha", 0.0}})->onComplete([quad] {
                if (auto q = quad.lock()) {
                    q->removeFromParent();
                }
            });
        }
        setBackButtonHandler([this] { pauseGameHandler(); });
    }
    // Set after the branches above, which still need the state the restart came from.
    state_ = STATE_RESTARTING;
    playTransitionOut();
    Logs::getInstance().resetCountInfo("jump");
}

// Cancels the pending win and death calls so that neither a popup nor a restart interrupts the
// exit.
void GameScreen::backToLevelMenuHandler() {
    if (state_ == STATE_EXITING) {
        return;
    }
    winCall_.cancel();
    deathCall_.cancel();
    state_ = STATE_EXITING;
    playTransitionOut();
}

// Replaces a fade still in progress with a new one from clear to black. The quad stays in place
// when done and covers the change of level until playTransitionIn() fades it.
void GameScreen::playTransitionOut() {
    if (transitionQuad_) {
        mainClock().removeTweens(transitionQuad_.get());
        transitionQuad_->removeFromParent(true);
    }
    transitionQuad_ = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0x000000);
    transitionQuad_->setName("transitionQuad");
    transitionQuad_->setAlpha(0);
    addChild(transitionQuad_);
    auto alive = alive_.watch();
    mainClock().tween(transitionQuad_, 0.3, {{"alpha", 1.0}})->onComplete([this, alive] {
        if (!!alive && !destroyed_) {
            transitionOutComplete();
        }
    });
}

// Tries an advert after a finished level or on the way out, but not on a restart or when the popup
// showed its rate box. That mark is cleared here, so it holds back one advert only.
void GameScreen::transitionOutComplete() {
    auto& pacer = InterstitialPacer::getInstance();
    if (!gameCompletePopup_->rateBoxDisplayed && (state_ == STATE_COMPLETE || state_ == STATE_EXITING)) {
        const fw::ListenerKey key(this, "adClosed");
        auto alive = alive_.watch();
        // Listening starts before the advert is requested, so a close reported at once is not
        // missed. If none is shown, the listener is removed and the flow goes on directly.
        fw::listen(pacer, InterstitialPacer::AD_CLOSED, key, [this, alive, key](fw::Event&) {
            fw::unlisten(InterstitialPacer::getInstance(), InterstitialPacer::AD_CLOSED, key);
            if (!alive || destroyed_) {
                return;
            }
            SoundEngine::instance().playMusic(kGameMusic, 0.3);
            afterInterstitial();
        });
        if (pacer.tryDisplayAd()) {
            SoundEngine::instance().stopMusic(0.3);
            return;
        }
        fw::unlisten(pacer, InterstitialPacer::AD_CLOSED, key);
    } else {
        gameCompletePopup_->rateBoxDisplayed = false;
    }
    afterInterstitial();
}

// Does the work that waits for a black stage: sends the achievement increments, then acts on
// state_. A failure among the achievements is logged and does not stop the change of level or
// screen.
void GameScreen::afterInterstitial() {
    auto& model = StoryController::getInstance();
    try {
        auto& achievements = ZindoAchievement::getInstance();
        // The model counts worlds from 0 and the tags from 1, so world 0 gives "chrono1",
        // "bonus1", "star1" and "perfect1".
        const std::string w = std::to_string(model.currentWorldId() + 1);
        for (const std::string& tag : {"chrono" + w, "bonus" + w, "star" + w, "perfect" + w}) {
            achievements.forceAchievementIncrement(tag);
        }
        for (const char* tag : {"flame1", "flame2", "flame3", "jump1", "jump2", "jump3", "spike", "tnt"}) {
            achievements.forceAchievementIncrement(tag);
        }
    } catch (const std::exception& error) {
        std::cerr << "Erreur sur l'envoi en delay d'achievement increment: " << error.what() << "\n";
    }
    switch (state_) {
        case STATE_EXITING: {
            std::string comics;
            try {
                // The comics name is copied before the parts go. A level that cannot be read
                // counts as one without comics, so the exit leads to the level screen.
                comics = model.getLevel().value("comicsName", std::string());
            } catch (const std::exception&) {
                comics.clear();
            }
            const bool endComics = displayEndComics_ && showsEndComics(comics);
            destroyParts();
            if (endComics) {
                // Must come before the event, so that the asset group already holds these pages
                // when the comics screen is requested.
                ComicsScreen::adjustAssets(comics);
                const int world = model.currentWorldId();
                const int next = worldAfterEndComics(world, static_cast<int>(model.getWorlds().size()));
                if (next != world) {
                    // The next world becomes current before the comics play, since an end comics
                    // leads on to the world screen.
                    model.setCurrentWorldId(next);
                }
                dispatchEventWith(Main::COMICS_SCREEN);
            } else {
                dispatchEventWith(Main::LEVEL_SCREEN);
            }
            break;
        }
        case STATE_COMPLETE:
            // The next level reuses the screen's parts: the controller is emptied, HUD and recap
            // are reset, and the level clock is purged of calls from the old level. loadLevel()
            // then sets the new state.
            gameController_->clean();
            gameController_->removeChildren(0, -1, true);
            gameHUD_->reset();
            levelRecap_->reset();
            juggler_->purge();
            coinsCollected_ = 0;
            pauseMenu_->updateView();
            gameCompletePopup_->deactivate();
            gameCompletePopup_->setVisible(false);
            loadLevel();
            break;
        // Same cleanup as above, but the level already parsed is started again, so no file is
        // read.
        case STATE_RESTARTING:
            gameController_->clean();
            gameController_->removeChildren(0, -1, true);
            gameHUD_->reset();
            levelRecap_->reset();
            juggler_->purge();
            gameCompletePopup_->deactivate();
            gameCompletePopup_->setVisible(false);
            startLevel(currentLevelInfo_->copy());
            break;
        default:
            break;
    }
}

// Runs once, whether dispose() or the destructor calls it first. Calls and listeners that lead
// back here are cut as the parts go, since the engine, model, advert pacer and main clock live on
// without this screen.
void GameScreen::destroyParts() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    if (engine_ != nullptr) {
        engine_->deactivated().removeAllOf(this);
        engine_ = nullptr;
    }
    winCall_.cancel();
    deathCall_.cancel();
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "clock"));
    // Asking first avoids requesting the model when it no longer exists.
    if (StoryController::hasInstance()) {
        StoryController::getInstance().initialized.removeAllOf(this);
    }
    InterstitialPacer::getInstance().removeEventListenersOf(this);
    // Taken straight from the context because mainClock() throws without a clock, and this code
    // also runs in the destructor.
    auto* clock = StoryContext::juggler();
    if (gameCompletePopup_) {
        if (clock) {
            clock->removeTweens(gameCompletePopup_.get());
        }
        gameCompletePopup_->destroy();
    }
    if (pauseMenu_) {
        pauseMenu_->removeEventListenersOf(this);
        pauseMenu_->destroy();
    }
    if (gameHUD_) {
        gameHUD_->removeEventListenersOf(this);
        gameHUD_->destroy();
    }
    if (gameController_) {
        gameController_->removeEventListenersOf(this);
        gameController_->timerUpdated->removeAllOf(this);
        gameController_->destroy();
    }
    if (levelRecap_) {
        levelRecap_->destroy();
    }
    currentLevelInfo_.reset();
    for (auto* quad : {transitionQuad_.get(), pauseQuad_.get()}) {
        // The fades run on the main clock, so they have to be removed there before the quads are
        // released.
        if (quad != nullptr && clock != nullptr) {
            clock->removeTweens(quad);
        }
    }
    if (transitionQuad_) {
        transitionQuad_->removeFromParent();
        transitionQuad_.reset();
    }
    if (pauseQuad_) {
        pauseQuad_->removeFromParent();
        pauseQuad_.reset();
    }
    if (juggler_) {
        juggler_->purge();
        // Clears the shared pointer only if it is still this screen's clock; a newer game screen
        // may already have set its own.
        if (currentClock() == juggler_.get()) {
            currentClock() = nullptr;
        }
    }
    SoundEngine::instance().stopMusic(0.3);
}

void GameScreen::dispose() {
    // Revoked before the teardown, so a callback still waiting on the main clock finds its token
    // dead and does not touch the screen.
    alive_.revoke();
    destroyParts();
    fw::Screen::dispose();
}

}  // namespace zindo::story
