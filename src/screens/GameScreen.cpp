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
#include "game/obstacle/wall/AWall.h"
#include "game/ui/GameCompletePopup.h"
#include "game/ui/GameHUD.h"
#include "game/ui/LevelRecap.h"
#include "game/ui/PauseMenu.h"
#include "mobile/advert/InterstitialPacer.h"
#include "platform/core/Event.h"
#include "platform/core/EventType.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/Quad.h"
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

fw::Juggler*& currentClock() {
    static fw::Juggler* clock = nullptr;
    return clock;
}

const std::string kGameMusic = "gameMusic";

}  // namespace

fw::Juggler* GameScreen::juggler() {
    return currentClock();
}

int GameScreen::starsFor(std::int32_t coinsCollected, std::int32_t numCoins) {
    if (numCoins <= 0 || coinsCollected <= 0) {
        return 0;
    }
    const std::int32_t collected = coinsCollected > numCoins ? numCoins : coinsCollected;
    return static_cast<int>(std::floor(static_cast<double>(collected) / numCoins * 3));
}

GameScreen::NextRoute GameScreen::nextRoute(bool bonusLevel, int current, int nextStandard) {
    if (bonusLevel) {
        return NextRoute::LevelGrid;
    }
    return nextStandard == current ? NextRoute::EndOfWorld : NextRoute::InPlace;
}

bool GameScreen::showsEndComics(const std::string& comicsName) {
    return comicsName.rfind("end", 0) == 0;
}

int GameScreen::worldAfterEndComics(int currentWorld, int numWorlds) {
    return currentWorld < numWorlds - 1 ? currentWorld + 1 : currentWorld;
}

GameScreen::GameScreen() {
    setName("gameScreen");
}

GameScreen::~GameScreen() {
    alive_.revoke();
    destroyParts();
}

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
    currentClock() = juggler_.get();

    const auto& assets = Assets::assets();
    if (!assets) {
        throw std::logic_error("GameScreen: no asset manager");
    }
    art_ = std::make_unique<AssetGameArt>(*assets, &AssetsDictionary::instance());
    placeholderArt_ = std::make_unique<PlaceholderGameArt>(*assets, *art_);
    sound_ = std::make_unique<SoundEngineSoundPlayer>(SoundEngine::instance());
    context_.random = StoryContext::random();
    context_.art = placeholderArt_.get();
    context_.sound = sound_.get();
    context_.services = &services_;
    context_.stageWidth = S;
    context_.stageHeight = H;
    _gameController = std::make_shared<GameController>(context_, StoryController::getInstance(), 60.0);
    _gameController->setName("storyGameController");
    addChild(_gameController);

    _gameCompletePopup = std::make_shared<GameCompletePopup>(mainClock());
    _gameCompletePopup->setVisible(false);
    if (auto* games = Main::getInstance() ? Main::getInstance()->environment().games : nullptr) {
        if (auto* prompt = games->ratePrompt()) {
            // The platform's prompt gives no answer of whether it showed itself.
            _gameCompletePopup->ratePromptEvent = [prompt] {
                prompt->significantEvent();
                return false;
            };
        }
    }
    _pauseMenu = std::make_shared<PauseMenu>(mainClock());
    _gameHUD = std::make_shared<GameHUD>();
    _gameHUD->setVisible(false);
    _gameHUD->setTouchable(false);
    _levelRecap = std::make_shared<LevelRecap>(*juggler_);
    _gameController->timerUpdated->add(fw::ListenerKey(this, "timer"), [this] {
        if (!heroDead_) {
            _gameHUD->updateTime(_gameController->getPlayedTime());
        }
    });
    addChild(_gameHUD);
    addChild(_pauseMenu);
    addChild(_gameCompletePopup);
    addChild(_levelRecap);

    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "clock"), [this](fw::Event& e) {
        if (juggler_ && _state != STATE_PAUSED) {
            juggler_->advanceTime(e.dataOr<double>(0.0));
        }
    });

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
}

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
        auto json = nlohmann::json::parse(in);
        auto level = LevelGenerator::generateLevelInfo(json);
        if (!level) {
            throw std::runtime_error("no level in " + file);
        }
        _currentLevelInfo = std::move(level);
    } catch (const std::exception& error) {
        levelLoadFailed(std::string("The level ") + (file.empty() ? "file" : file) +
                        " cannot be played: " + error.what());
        return;
    }
    startLevel(_currentLevelInfo->copy());
}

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
    _state = STATE_EXITING;
    _displayEndComics = false;
    setBackButtonHandler(nullptr);
    playTransitionOut();
}

void GameScreen::listenController(bool on) {
    const fw::ListenerKey key(this, "controller");
    fw::unlisten(*_gameController, GameController::STATUS_WIN, key);
    fw::unlisten(*_gameController, GameController::COIN_COLLECTED, key);
    _gameController->removeEventListener("restartLevel", key);
    _gameController->removeEventListener("askRevive", key);
    if (!on) {
        return;
    }
    fw::listen(*_gameController, GameController::STATUS_WIN, key,
               [this](fw::Event&) { gameCompleteHandler(); });
    fw::listen(*_gameController, GameController::COIN_COLLECTED, key, [this](fw::Event&) {
        ++coinsCollected_;
        if (numCoins_ > 0) {
            _gameHUD->addCoins(1);
        }
    });
    _gameController->addEventListener("restartLevel", key, [this](fw::Event&) { restartGameHandler(); });
    _gameController->addEventListener("askRevive", key, [this](fw::Event&) { heroDied(); });
}

void GameScreen::listenHUD(bool on) {
    const fw::ListenerKey key(this, "hud");
    _gameHUD->removeEventListener(GameHUD::RESTART_LEVEL, key);
    _gameHUD->removeEventListener(GameHUD::PAUSE_LEVEL, key);
    if (!on) {
        return;
    }
    _gameHUD->addEventListener(GameHUD::RESTART_LEVEL, key, [this](fw::Event&) { restartGameHandler(); });
    _gameHUD->addEventListener(GameHUD::PAUSE_LEVEL, key, [this](fw::Event&) { pauseGameHandler(); });
}

void GameScreen::startLevel(std::shared_ptr<LevelInfo> level) {
    _state = STATE_PLAYING;
    numCoins_ = level->numCoins() > 0 ? level->numCoins() : 0;
    coinsCollected_ = 0;
    released_ = false;
    heroDead_ = false;
    listenController(true);
    _gameController->startLevel(level);
    // A clear pane takes the touches that no picture of the level takes.
    touchPane_ = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0xFFFFFF);
    touchPane_->setAlpha(0);
    _gameController->addChildAt(touchPane_, 0);
    _gameHUD->init(numCoins_);
    _gameHUD->setVisible(true);
    _gameCompletePopup->setPosition((Constants::STAGE_WIDTH - _gameCompletePopup->bgWidth()) / 2,
                                    (Constants::STAGE_HEIGHT - _gameCompletePopup->bgHeight()) / 2);
    playTransitionIn();
    Logs::getInstance().resetCountInfo("jump");
    try {
        StoryController::getInstance().updateNumStartedUserData();
    } catch (const std::exception& error) {
        std::cerr << "GameScreen: the start is not counted: " << error.what() << "\n";
    }
}

void GameScreen::playTransitionIn() {
    if (!_transitionQuad) {
        _transitionQuad =
            std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0x000000);
        _transitionQuad->setName("transitionQuad");
        _transitionQuad->setAlpha(1);
    }
    addChild(_transitionQuad);
    mainClock().removeTweens(_transitionQuad.get());
    auto alive = alive_.watch();
    mainClock().tween(_transitionQuad, 0.3, {{"alpha", 0.0}})->onComplete([this, alive] {
        if (!alive || destroyed_) {
            return;
        }
        if (_transitionQuad) {
            _transitionQuad->removeFromParent(true);
            _transitionQuad.reset();
        }
        _levelRecap->init();
        _levelRecap->readyToBeRealeased->add(fw::ListenerKey(this, "release"),
                                             [this] { removeLevelIntroduction(); });
    });
}

void GameScreen::removeLevelIntroduction() {
    released_ = true;
    if (_state == STATE_PLAYING) {
        _gameController->resumeGame();
    }
    listenHUD(true);
    _gameHUD->setTouchable(true);
}

void GameScreen::pauseGameHandler() {
    if (_state != STATE_PLAYING) {
        return;
    }
    _state = STATE_PAUSED;
    setBackButtonHandler([this] { resumeGameHandler(); });
    if (!_pauseQuad) {
        _pauseQuad = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_WIDTH, 0x000000);
        _pauseQuad->setName("pauseQuad");
    }
    mainClock().removeTweens(_pauseQuad.get());
    _pauseQuad->setAlpha(0);
    addChild(_pauseQuad);
    mainClock().tween(_pauseQuad, 0.2, {{"alpha", 0.4}});
    _gameController->pauseGame();
    _gameHUD->setVisible(false);
    _levelRecap->isActivated = false;
    addChild(_pauseMenu);
    _pauseMenu->show();
    const fw::ListenerKey key(this, "menu");
    _pauseMenu->removeEventListener(PauseMenu::RESUME_LEVEL, key);
    _pauseMenu->removeEventListener(PauseMenu::RESTART_LEVEL, key);
    _pauseMenu->removeEventListener(PauseMenu::EXIT_LEVEL, key);
    _pauseMenu->addEventListener(PauseMenu::RESUME_LEVEL, key, [this](fw::Event&) { resumeGameHandler(); });
    _pauseMenu->addEventListener(PauseMenu::RESTART_LEVEL, key, [this](fw::Event&) { restartGameHandler(); });
    _pauseMenu->addEventListener(PauseMenu::EXIT_LEVEL, key,
                                 [this](fw::Event&) { backToLevelMenuHandler(); });
}

void GameScreen::resumeGameHandler() {
    if (_state != STATE_PAUSED || !_pauseMenu->isActive()) {
        return;
    }
    _pauseMenu->hidePauseMenu();
    setBackButtonHandler([this] { pauseGameHandler(); });
    mainClock().removeTweens(_pauseQuad.get());
    mainClock().tween(_pauseQuad, 0.3, {{"alpha", 0.0}});
    const fw::ListenerKey key(this, "hidden");
    _pauseMenu->addEventListener(PauseMenu::HIDDEN, key, [this, key](fw::Event&) {
        _pauseMenu->removeEventListener(PauseMenu::HIDDEN, key);
        if (_state != STATE_PAUSED) {
            return;
        }
        _state = STATE_PLAYING;
        if (_pauseQuad) {
            mainClock().removeTweens(_pauseQuad.get());
            _pauseQuad->removeFromParent();
        }
        _gameHUD->setVisible(true);
        _levelRecap->isActivated = true;
        if (released_) {
            _gameController->resumeGame();
        }
    });
}

void GameScreen::heroDied() {
    if (heroDead_ || _state == STATE_COMPLETE) {
        return;
    }
    // No revive in a story level: the level starts again a moment later, as the retry button does.
    heroDead_ = true;
    auto alive = alive_.watch();
    deathCall_ = mainClock().delayedCall(
        [this, alive] {
            if (!!alive && heroDead_ && (_state == STATE_PLAYING || _state == STATE_PAUSED)) {
                restartGameHandler();
            }
        },
        DEATH_RESTART_DELAY);
}

void GameScreen::gameCompleteHandler() {
    if (_state == STATE_COMPLETE || heroDead_) {
        return;
    }
    _gameController->stopListenTouchEvent();
    listenHUD(false);
    _gameHUD->setVisible(false);
    _state = STATE_COMPLETE;
    auto alive = alive_.watch();
    winCall_ = mainClock().delayedCall(
        [this, alive] {
            if (!!alive && _state == STATE_COMPLETE) {
                gameCompleteAction();
            }
        },
        WIN_DELAY);
}

void GameScreen::gameCompleteAction() {
    _gameController->pauseGame();
    InterstitialPacer::getInstance().loadAd();
    const int stars = starsFor(coinsCollected_, numCoins_);
    const std::int32_t time = _gameController->getPlayedTime();
    StoryController::LevelResult result;
    try {
        result = StoryController::getInstance().updateLevelUserData(stars, time);
    } catch (const std::exception& error) {
        std::cerr << "GameScreen: the result is not stored: " << error.what() << "\n";
    }
    const fw::ListenerKey key(this, "popup");
    _gameCompletePopup->removeEventListenersOf(this);
    _gameCompletePopup->addEventListener(GameCompletePopup::RESTART_LEVEL, key,
                                         [this](fw::Event&) { restartGameHandler(); });
    _gameCompletePopup->addEventListener(GameCompletePopup::EXIT_LEVEL, key,
                                         [this](fw::Event&) { backToLevelMenuHandler(); });
    _gameCompletePopup->addEventListener(GameCompletePopup::NEXT_LEVEL, key,
                                         [this](fw::Event&) { loadNextLevelHandler(); });
    _gameCompletePopup->setData(coinsCollected_, numCoins_, time, result.medal, result.newRecord);
    addChild(_gameCompletePopup);
    _gameCompletePopup->setY(-_gameCompletePopup->bgHeight());
    _gameCompletePopup->setVisible(true);
    auto alive = alive_.watch();
    mainClock()
        .tween(_gameCompletePopup, 0.5,
               {{"y", (Constants::STAGE_HEIGHT - _gameCompletePopup->bgHeight()) / 2}}, "easeOutBack")
        ->onComplete([this, alive] {
            if (!!alive && _state == STATE_COMPLETE && _gameCompletePopup) {
                _gameCompletePopup->startAnimation();
            }
        });
}

void GameScreen::loadNextLevelHandler() {
    if (_state != STATE_COMPLETE) {
        return;
    }
    _gameCompletePopup->removeEventListenersOf(this);
    _gameCompletePopup->setTouchable(false);
    auto& model = StoryController::getInstance();
    const bool bonus = model.getLevel().value("special", false);
    const int current = model.currentLevelId();
    const int next = bonus ? current : model.getNextStandardLevelId(current, current);
    switch (nextRoute(bonus, current, next)) {
        case NextRoute::LevelGrid:
            _state = STATE_EXITING;
            break;
        case NextRoute::EndOfWorld:
            _state = STATE_EXITING;
            _displayEndComics = true;
            break;
        case NextRoute::InPlace:
            model.setCurrentLevelId(next);
            break;
    }
    playTransitionOut();
}

void GameScreen::restartGameHandler() {
    if (_state == STATE_RESTARTING || _state == STATE_EXITING || _state == STATE_INITIALIZING) {
        return;
    }
    coinsCollected_ = 0;
    deathCall_.cancel();
    listenController(false);
    listenHUD(false);
    _gameHUD->setTouchable(false);
    if (_state == STATE_COMPLETE) {
        winCall_.cancel();
        _gameCompletePopup->removeEventListenersOf(this);
        _gameCompletePopup->deactivate();
    } else if (_state == STATE_PAUSED) {
        _pauseMenu->hidePauseMenu();
        if (_pauseQuad) {
            mainClock().removeTweens(_pauseQuad.get());
            std::weak_ptr<fw::Quad> quad = _pauseQuad;
            mainClock().tween(_pauseQuad, 0.2, {{"alpha", 0.0}})->onComplete([quad] {
                if (auto q = quad.lock()) {
                    q->removeFromParent();
                }
            });
        }
        setBackButtonHandler([this] { pauseGameHandler(); });
    }
    _state = STATE_RESTARTING;
    playTransitionOut();
    Logs::getInstance().resetCountInfo("jump");
}

void GameScreen::backToLevelMenuHandler() {
    if (_state == STATE_EXITING) {
        return;
    }
    winCall_.cancel();
    deathCall_.cancel();
    _state = STATE_EXITING;
    playTransitionOut();
}

void GameScreen::playTransitionOut() {
    if (_transitionQuad) {
        mainClock().removeTweens(_transitionQuad.get());
        _transitionQuad->removeFromParent(true);
    }
    _transitionQuad = std::make_shared<fw::Quad>(Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT, 0x000000);
    _transitionQuad->setName("transitionQuad");
    _transitionQuad->setAlpha(0);
    addChild(_transitionQuad);
    auto alive = alive_.watch();
    mainClock().tween(_transitionQuad, 0.3, {{"alpha", 1.0}})->onComplete([this, alive] {
        if (!!alive && !destroyed_) {
            transitionOutComplete();
        }
    });
}

void GameScreen::transitionOutComplete() {
    auto& pacer = InterstitialPacer::getInstance();
    if (!_gameCompletePopup->rateBoxDisplayed && (_state == STATE_COMPLETE || _state == STATE_EXITING)) {
        const fw::ListenerKey key(this, "adClosed");
        auto alive = alive_.watch();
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
        _gameCompletePopup->rateBoxDisplayed = false;
    }
    afterInterstitial();
}

void GameScreen::afterInterstitial() {
    auto& model = StoryController::getInstance();
    try {
        auto& achievements = ZindoAchievement::getInstance();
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
    switch (_state) {
        case STATE_EXITING: {
            std::string comics;
            try {
                comics = model.getLevel().value("comicsName", std::string());
            } catch (const std::exception&) {
                comics.clear();
            }
            const bool endComics = _displayEndComics && showsEndComics(comics);
            destroyParts();
            if (endComics) {
                ComicsScreen::adjustAssets(comics);
                const int world = model.currentWorldId();
                const int next = worldAfterEndComics(world, static_cast<int>(model.getWorlds().size()));
                if (next != world) {
                    model.setCurrentWorldId(next);
                }
                dispatchEventWith(Main::COMICS_SCREEN);
            } else {
                dispatchEventWith(Main::LEVEL_SCREEN);
            }
            break;
        }
        case STATE_COMPLETE:
            _gameController->clean();
            _gameController->removeChildren(0, -1, true);
            _gameHUD->reset();
            _levelRecap->reset();
            juggler_->purge();
            coinsCollected_ = 0;
            _pauseMenu->updateView();
            _gameCompletePopup->deactivate();
            _gameCompletePopup->setVisible(false);
            loadLevel();
            break;
        case STATE_RESTARTING:
            _gameController->clean();
            _gameController->removeChildren(0, -1, true);
            _gameHUD->reset();
            _levelRecap->reset();
            juggler_->purge();
            _gameCompletePopup->deactivate();
            _gameCompletePopup->setVisible(false);
            startLevel(_currentLevelInfo->copy());
            break;
        default:
            break;
    }
}

void GameScreen::destroyParts() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    winCall_.cancel();
    deathCall_.cancel();
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "clock"));
    if (StoryController::hasInstance()) {
        StoryController::getInstance().initialized.removeAllOf(this);
    }
    InterstitialPacer::getInstance().removeEventListenersOf(this);
    auto* clock = StoryContext::juggler();
    if (_gameCompletePopup) {
        if (clock) {
            clock->removeTweens(_gameCompletePopup.get());
        }
        _gameCompletePopup->destroy();
    }
    if (_pauseMenu) {
        _pauseMenu->removeEventListenersOf(this);
        _pauseMenu->destroy();
    }
    if (_gameHUD) {
        _gameHUD->removeEventListenersOf(this);
        _gameHUD->destroy();
    }
    if (_gameController) {
        _gameController->removeEventListenersOf(this);
        _gameController->timerUpdated->removeAllOf(this);
        _gameController->destroy();
    }
    if (_levelRecap) {
        _levelRecap->destroy();
    }
    _currentLevelInfo.reset();
    for (auto* quad : {_transitionQuad.get(), _pauseQuad.get()}) {
        if (quad != nullptr && clock != nullptr) {
            clock->removeTweens(quad);
        }
    }
    if (_transitionQuad) {
        _transitionQuad->removeFromParent();
        _transitionQuad.reset();
    }
    if (_pauseQuad) {
        _pauseQuad->removeFromParent();
        _pauseQuad.reset();
    }
    if (juggler_) {
        juggler_->purge();
        if (currentClock() == juggler_.get()) {
            currentClock() = nullptr;
        }
    }
    SoundEngine::instance().stopMusic(0.3);
}

void GameScreen::dispose() {
    alive_.revoke();
    destroyParts();
    fw::Screen::dispose();
}

}  // namespace zindo::story
