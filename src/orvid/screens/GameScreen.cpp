#include "orvid/screens/GameScreen.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "debug/Debug.h"
#include "game/core/AssetGameArt.h"
#include "game/core/SceneManager.h"
#include "game/core/SoundEngineSoundPlayer.h"
#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "game/core/physics/Player.h"
#include "game/events/LevelEvent.h"
#include "orvid/Main.h"
#include "orvid/achievement/ZindoOrvidAchievement.h"
#include "orvid/advert/InterstitialPacer.h"
#include "orvid/data/ShopManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/GameController.h"
#include "orvid/game/OrvidCoreServices.h"
#include "orvid/game/obstacle/wheel/CheckPointWheel.h"
#include "orvid/game/obstacle/wheel/PCPWheel.h"
#include "orvid/game/ui/CheckPointButton.h"
#include "orvid/game/ui/CoinCounter.h"
#include "orvid/game/ui/HUD.h"
#include "orvid/game/ui/PauseMenu.h"
#include "orvid/game/ui/ReviveButton.h"
#include "orvid/popup/DiamondPopup.h"
#include "orvid/popup/EndGamePopup.h"
#include "orvid/popup/MagnetPopup.h"
#include "orvid/popups/ShopPopup.h"
#include "orvid/screens/ScreenArt.h"
#include "orvid/services/facebook/FacebookManager.h"
#include "orvid/ui/ShopArt.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Juggler.h"
#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/engine/Engine.h"
#include "platform/services/Advertising.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"
#include "utils/Assets.h"
#include "utils/AssetsDictionary.h"
#include "utils/Trad.h"
#include "utils/Utils.h"
#include "utils/logger/Logs.h"
#include "utils/logger/TimedEvent.h"

namespace zindo::orvid {

namespace {

fw::Juggler*& currentClock() {
    static fw::Juggler* clock = nullptr;
    return clock;
}

const AppEnvironment& environment() {
    const AppEnvironment* env = Main::appEnvironment();
    if (env == nullptr || env->engine == nullptr) {
        throw std::logic_error("The run screen is shown by the application's root");
    }
    return *env;
}

// The price of a payable checkpoint by the first digit of its name ("3_1" costs the third price); none
// for a name that does not start with a digit of the table.
std::optional<std::int32_t> priceOfPCP(const std::string& name) {
    if (name.empty() || name[0] < '1' || name[0] > '9') {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(name[0] - '1');
    if (index >= Constants::PCP_PRICE_BY_LEVEL.size()) {
        return std::nullopt;
    }
    return Constants::PCP_PRICE_BY_LEVEL[index];
}

}  // namespace

GameScreen::GameScreen() {
    setName("game");
    if (const AppEnvironment* env = Main::appEnvironment(); env != nullptr && env->ads != nullptr) {
        env->ads->fetchRewardedVideo("revive");
    }
}

GameScreen::~GameScreen() {
    _alive.revoke();
    if (currentClock() == _juggler.get()) {
        currentClock() = nullptr;
    }
}

fw::Juggler* GameScreen::juggler() {
    return currentClock();
}

std::vector<MileStoneFriend> GameScreen::friendsList() {
    // The social client keeps no friends' records yet: the milestones hold the best distance and the
    // checkpoints.
    return {};
}

std::shared_ptr<fw::Image> GameScreen::blackLayer() const {
    auto layer = ShopArt::image("black_pixel");
    layer->setWidth(Constants::STAGE_WIDTH);
    layer->setHeight(Constants::STAGE_HEIGHT);
    return layer;
}

void GameScreen::buildContext() {
    const AppEnvironment& env = environment();
    _frameJuggler = &env.engine->juggler();
    _store = &Main::dataManager();
    AssetsDictionary* lists = nullptr;
    try {
        lists = &AssetsDictionary::instance();
    } catch (const std::logic_error&) {
        lists = nullptr;
    }
    if (!Assets::assets()) {
        throw std::logic_error("The run screen needs the asset manager");
    }
    _art = std::make_unique<AssetGameArt>(*Assets::assets(), lists);
    _sound = std::make_unique<SoundEngineSoundPlayer>(SoundEngine::instance());
    ZindoOrvidAchievement* achievements = nullptr;
    if (ZindoOrvidAchievement::hasInstance()) {
        achievements = &ZindoOrvidAchievement::getInstance();
    } else {
        _ownAchievements =
            std::make_unique<ZindoOrvidAchievement>(*_store, std::map<std::string, std::string>{});
        achievements = _ownAchievements.get();
    }
    _services = std::make_unique<OrvidCoreServices>(Logs::getInstance(), *_store, *achievements);
    if (env.social != nullptr) {
        fw::SocialNetwork* social = env.social;
        _services->setAppEventSender(
            [social](const std::string& name, const std::map<std::string, std::string>& params) {
                social->logAppEvent(name, nlohmann::json(params));
            });
    }
    fw::Random* random = env.random;
    if (random == nullptr) {
        _ownRandom = std::make_unique<fw::Random>(1);
        random = _ownRandom.get();
    }
    _context.random = random;
    _context.art = _art.get();
    _context.sound = _sound.get();
    _context.services = _services.get();
    _context.stageWidth = Constants::STAGE_WIDTH;
    _context.stageHeight = Constants::STAGE_HEIGHT;
}

void GameScreen::initialize() {
    buildContext();
    const double w = Constants::STAGE_WIDTH;
    _gameController = std::make_shared<GameController>(_context, *_store, 60);
    addChild(_gameController);
    _HUD = std::make_shared<HUD>(_store);
    _HUD->setVisible(false);
    makeOutcomeWidgets();
    addChild(_HUD);
    addChild(_pauseMenu);
    addChild(_endGamePopup);
    _juggler = std::make_shared<fw::Juggler>();
    currentClock() = _juggler.get();
    _checkPointButton = std::make_shared<CheckPointButton>();
    _checkPointButton->setX((w - _checkPointButton->width()) / 2);
    placeOfferBelow();
    _pauseQuad = blackLayer();
    _pauseQuad->setName("pauseQuad");

    SoundEngine::instance().playMusic("gameMusic", 0.3);
    setBackButtonHandler([this] { pauseLevel(); });
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "frame"),
                     [this](fw::Event& event) { onFrame(event.dataOr<double>(0.0)); });
    readLevel();
    startRun();
}

void GameScreen::readLevel() {
    const auto file = environment().appFolder / LEVEL_FILE;
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("Cannot read the level file " + file.string());
    }
    try {
        _currentLevelInfo = LevelGenerator::generateLevelInfo(nlohmann::json::parse(in));
    } catch (const std::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

void GameScreen::listenController() {
    const fw::ListenerKey key(this, "run");
    fw::listen(*_gameController, GameController::STATUS_WIN, key, [this] { onWin(); });
    fw::listen(*_gameController, LevelEvent::ASK_REVIVE, key, [this] { onAskRevive(); });
    fw::listen(*_gameController, GameController::COIN_COLLECTED, key,
               [this](std::int32_t value) { _HUD->addCoins(value); });
    fw::listen(*_gameController, Player::STATUS_CHECK_POINT, key, [this](const Player::WheelPtr& wheel) {
        onCheckPoint(std::dynamic_pointer_cast<CheckPointWheel>(wheel));
    });
    fw::listen(*_gameController, Player::STATUS_PAYABLE_CHECK_POINT, key,
               [this](const Player::WheelPtr& wheel) {
                   onPayableCheckPoint(std::dynamic_pointer_cast<PCPWheel>(wheel));
               });
    fw::listen(*_gameController, Player::STATUS_CHECK_POINT_LEFT, key,
               [this](const Player::WheelPtr&) { onCheckPointLeft(); });
}

void GameScreen::unlistenController() {
    _gameController->removeEventListenersOf(this);
}

void GameScreen::startRun() {
    listenController();
    // The copy of the previous run is dropped only now, after its run was cleaned.
    _runLevel = _currentLevelInfo->copy();
    _gameController->startLevel(_runLevel);
    _HUD->initMileStone(_store->getPlayerHighScore(), _runLevel->getCheckPointPositionList(), friendsList(),
                        _gameController->getZindoStart());
    _HUD->init(_store->getGoldAmount());
    _HUD->setVisible(true);
    if (!_listeningShop && ShopManager::hasInstance()) {
        _listeningShop = true;
        fw::listen(ShopPopup::getInstance(), ShopPopup::POPUP_CLOSED, fw::ListenerKey(this, "shop"),
                   [this] { onShopClosed(); });
    }
    fadeIn();
    startPlayGame();
}

void GameScreen::startPlayGame() {
    TimedEvent::start(PLAY_GAME);
}

void GameScreen::stopPlayGame() {
    TimedEvent::stop(PLAY_GAME);
}

void GameScreen::fadeIn() {
    if (!_transitionQuad) {
        _transitionQuad = blackLayer();
        _transitionQuad->setName("transitionQuad");
    }
    _transitionQuad->setAlpha(1);
    addChild(_transitionQuad);
    _frameJuggler->removeTweens(_transitionQuad);
    auto alive = _alive.watch();
    _frameJuggler->tween(_transitionQuad, FADE_TIME, {{"alpha", 0.0}})->onComplete([this, alive] {
        if (!alive) {
            return;
        }
        _state = STATE_PLAYING;
        fw::listen(*_HUD, HUD::PAUSE_LEVEL, fw::ListenerKey(this, "hud"), [this] { pauseLevel(); });
        fw::listen(*_HUD, CoinCounter::DISPLAY_SHOP, fw::ListenerKey(this, "hud"),
                   [this] { onDisplayShop(); });
        if (_transitionQuad) {
            _transitionQuad->removeFromParent();
            _transitionQuad.reset();
        }
        _gameController->resumeGame();
    });
}

void GameScreen::fadeOut(std::function<void()> then) {
    _transitionQuad = blackLayer();
    _transitionQuad->setName("transitionQuad");
    _transitionQuad->setAlpha(0);
    addChild(_transitionQuad);
    auto alive = _alive.watch();
    _frameJuggler->tween(_transitionQuad, FADE_TIME, {{"alpha", 1.0}})
        ->onComplete([alive, then = std::move(then)] {
            if (!!alive) {
                then();
            }
        });
}

void GameScreen::onFrame(double passedTime) {
    if (_state == STATE_PAUSED) {
        return;
    }
    _HUD->updateDistance(_gameController->getMaxDistance(), _gameController->getHeroDistance());
    _juggler->advanceTime(passedTime);
}

void GameScreen::onCheckPoint(const std::shared_ptr<CheckPointWheel>& wheel) {
    if (!wheel || _currentCheckPoint || _currentPCP) {
        return;
    }
    _gameController->updateCoinNumber();
    _gameController->freezeTime();
    _currentCheckPoint = wheel;
    std::int32_t number = _gameController->getCurrentCheckPoint();
    if (number < 1) {
        number = wheel->getCheckPointNumber();
    }
    _store->setSelectedCheckPointNumber(number);
    _store->setSelectedPCPName(std::nullopt);
    if (_store->getCheckPointTime(number) < 1) {
        _store->saveCheckPointTime(_gameController->getPlayedTime(), number);
    }
    if (number == _store->getNumAvailableCheckpoints()) {
        _gameController->stopListenTouchEvent();
        showCongratulation();
    }
}

void GameScreen::showCongratulation() {
    _HUD->setVisible(false);
    SoundEngine::instance().playSound("trumpet");
    _congratulation = std::make_shared<fw::Sprite>();
    _congratulation->setName("congratulationPanel");
    auto picture = ShopArt::image("end_screen");
    _congratulation->addChild(picture);
    const double pw = picture->width();
    const double ph = picture->height();
    auto title = std::make_shared<fw::TextField>(pw - 40, ph * 0.25,
                                                 Utils::toUpperCase(Trad::instance().trans("CONGRATULATION")),
                                                 Constants::FONT_REGULAR, 30, 0xFFFFFF);
    title->setName("congratulationTitle");
    title->setAutoScale(true);
    title->setX(20);
    title->setY(ph * 0.12);
    _congratulation->addChild(title);
    auto text = std::make_shared<fw::TextField>(pw - 40, ph * 0.45, Trad::instance().trans("END_GAME_TEXT"),
                                                Constants::FONT_REGULAR, 18, 0xFFFFFF);
    text->setName("congratulationText");
    text->setAutoScale(true);
    text->setWordWrap(true);
    text->setX(20);
    text->setY(ph * 0.42);
    _congratulation->addChild(text);
    _congratulation->setX((Constants::STAGE_WIDTH - pw) / 2);
    _congratulation->setY(-ph);
    addChild(_congratulation);
    _juggler->tween(_congratulation, 1.0, {{"y", (Constants::STAGE_HEIGHT - ph) / 2}}, "easeOutBack")
        ->setDelay(1.5);
    _congratulation->addEventListener(
        "touch", fw::ListenerKey(this, "congratulation"), [this, ph](fw::Event& event) {
            auto* touch = dynamic_cast<fw::TouchEvent*>(&event);
            if (touch == nullptr ||
                touch->getTouch(_congratulation.get(), fw::TouchPhase::Began) == nullptr) {
                return;
            }
            _congratulation->removeEventListenersOf(this);
            _state = STATE_EXITING;
            _juggler->removeTweens(_congratulation);
            auto alive = _alive.watch();
            _juggler->tween(_congratulation, 0.5, {{"y", -ph}}, "easeOutBack")->onComplete([this, alive] {
                if (!!alive) {
                    endRun();
                }
            });
        });
}

void GameScreen::removeCongratulation() {
    if (!_congratulation) {
        return;
    }
    _congratulation->removeEventListenersOf(this);
    _juggler->removeTweens(_congratulation);
    _congratulation->removeFromParent(true);
    _congratulation.reset();
}

void GameScreen::onPayableCheckPoint(const std::shared_ptr<PCPWheel>& wheel) {
    if (!wheel || _currentCheckPoint || _currentPCP) {
        return;
    }
    _currentPCP = wheel;
    _gameController->updateCoinNumber();
    _gameController->freezeTime();
    if (!wheel->isActivated()) {
        showOffer(wheel->getPrice());
    } else {
        _store->setSelectedPCPName(wheel->getPCPName());
    }
}

void GameScreen::onCheckPointLeft() {
    if (!_currentCheckPoint && !_currentPCP) {
        return;
    }
    _currentCheckPoint.reset();
    _currentPCP.reset();
    withdrawOffer();
    _gameController->unfreezeTime();
}

void GameScreen::showOffer(std::int32_t price) {
    const auto& scene = _gameController->getSceneManager();
    const auto clock = scene ? scene->gameJuggler() : nullptr;
    if (!clock) {
        return;
    }
    clock->removeTweens(_checkPointButton);
    const double h = Constants::STAGE_HEIGHT;
    _checkPointButton->setX((Constants::STAGE_WIDTH - _checkPointButton->width()) / 2);
    _checkPointButton->setY(h + 50);
    _checkPointButton->init(price);
    clock->tween(_checkPointButton, 0.5, {{"y", h - _checkPointButton->height()}}, "easeOutBack");
    fw::listen(*_checkPointButton, CheckPointButton::TRIGGERED, fw::ListenerKey(this, "offer"),
               [this] { buyPayableCheckPoint(); });
    addChild(_checkPointButton);
    _offerShown = true;
}

void GameScreen::withdrawOffer() {
    fw::unlisten(*_checkPointButton, CheckPointButton::TRIGGERED, fw::ListenerKey(this, "offer"));
    if (!_offerShown) {
        return;
    }
    _offerShown = false;
    const auto& scene = _gameController->getSceneManager();
    const auto clock = scene ? scene->gameJuggler() : nullptr;
    if (!clock) {
        placeOfferBelow();
        return;
    }
    clock->removeTweens(_checkPointButton);
    clock->tween(_checkPointButton, 0.35, {{"y", Constants::STAGE_HEIGHT + 20.0}}, "easeInBack");
}

void GameScreen::placeOfferBelow() {
    _offerShown = false;
    fw::unlisten(*_checkPointButton, CheckPointButton::TRIGGERED, fw::ListenerKey(this, "offer"));
    if (_gameController && _gameController->getSceneManager()) {
        if (const auto& clock = _gameController->getSceneManager()->gameJuggler()) {
            clock->removeTweens(_checkPointButton);
        }
    }
    _checkPointButton->setY(Constants::STAGE_HEIGHT + 20.0);
}

void GameScreen::buyPayableCheckPoint() {
    SoundEngine::instance().playSound("click", 0.4);
    const std::string name = _gameController->getCurrentPCP();
    const auto price = priceOfPCP(name);
    if (!price || !_currentPCP) {
        // The hero is no longer on a payable checkpoint (the offer is sliding away).
        return;
    }
    const std::int32_t gold = _store->getGoldAmount();
    if (gold > *price) {
        _store->spendGold(*price);
        _store->savePCP(name);
        _store->setSelectedPCPName(name);
        _HUD->init(gold - *price);
        _currentPCP->activate();
        withdrawOffer();
        if (const AppEnvironment* env = Main::appEnvironment(); env != nullptr && env->social != nullptr) {
            env->social->logAppEvent(
                "fb_mobile_spent_credits",
                {{"_valueToSum", *price}, {"fb_content_type", "Checkpoint"}, {"fb_content_id", name}});
        }
        return;
    }
    // Not enough gold: the shop, and the offer waits for the player's return.
    if (ShopManager::hasInstance()) {
        ShopPopup::getInstance().display();
        _HUD->setVisible(false);
    }
}

void GameScreen::onDisplayShop() {
    // The counter opened the shop itself; the world waits until it closes.
    _gameController->updateCoinNumber();
    if (_state == STATE_PLAYING && _gameController->isLooping()) {
        _gameController->pauseGame();
        _shopPausedRun = true;
    }
}

void GameScreen::onShopClosed() {
    if (_shopPausedRun) {
        _shopPausedRun = false;
        // Only what the shop paused, and only while playing: a pause asked meanwhile stays a pause.
        if (_state == STATE_PLAYING) {
            _gameController->resumeGame();
        }
    }
    _HUD->init(_store->getGoldAmount());
    _HUD->setVisible(true);
    if (_reviveWaitsForShop) {
        reviveOfferBack();
    }
    if (auto popup = std::move(_upgradeWaitsForShop)) {
        _upgradeWaitsForShop.reset();
        closeUpgradeOffer(popup, _upgradeRise, 0.2);
    }
}

void GameScreen::pauseLevel() {
    if (_state != STATE_PLAYING || _restartPending) {
        return;
    }
    _state = STATE_PAUSED;
    setBackButtonHandler([this] { resumeLevel(); });
    _frameJuggler->removeTweens(_pauseQuad);
    _pauseQuad->setAlpha(0);
    addChild(_pauseQuad);
    _frameJuggler->tween(_pauseQuad, 0.2, {{"alpha", PAUSE_DIM}});
    _gameController->pauseGame();
    // The shop's pause, if any, is now this pause.
    _shopPausedRun = false;
    _HUD->setVisible(false);
    showPauseMenu();
}

void GameScreen::resumeLevel() {
    // While a restart waits for its upgrade offer the back key does nothing.
    if (_state != STATE_PAUSED || !_pauseMenu || _restartPending) {
        return;
    }
    _HUD->init(_store->getGoldAmount());
    hidePauseMenu();
    fw::listen(*_pauseMenu, MENU_HIDDEN, fw::ListenerKey(this, "hidden"), [this] { onPauseMenuHidden(); });
    setBackButtonHandler([this] { pauseLevel(); });
    _frameJuggler->removeTweens(_pauseQuad);
    auto alive = _alive.watch();
    _frameJuggler->tween(_pauseQuad, 0.3, {{"alpha", 0.0}})->onComplete([this, alive] {
        if (!!alive && _pauseQuad) {
            _pauseQuad->removeFromParent();
        }
    });
}

void GameScreen::onPauseMenuHidden() {
    if (_pauseMenu) {
        fw::unlisten(*_pauseMenu, MENU_HIDDEN, fw::ListenerKey(this, "hidden"));
        _pauseMenu->removeFromParent();
    }
    _state = STATE_PLAYING;
    _frameJuggler->removeTweens(_pauseQuad);
    _pauseQuad->removeFromParent();
    _gameController->resumeGame();
    _HUD->setVisible(true);
}

// ---- outcomes of a run: revive offer, end of run, restart with its upgrade offer, exit, teardown ----

std::shared_ptr<fw::Juggler> GameScreen::gameClock() const {
    const auto& scene = _gameController ? _gameController->getSceneManager() : nullptr;
    return scene ? scene->gameJuggler() : nullptr;
}

void GameScreen::makeOutcomeWidgets() {
    const AppEnvironment& env = environment();
    ReviveButton::Services revive;
    revive.ads = env.ads;
    revive.dialogs = env.dialogs;
    revive.realClock = env.engine->jugglerPtr();
    auto alive = _alive.watch();
    revive.gameClock = [this, alive]() -> std::shared_ptr<fw::Juggler> {
        return !alive ? nullptr : gameClock();
    };
    _reviveButton = std::make_shared<ReviveButton>(revive);
    _reviveButton->setY(Constants::STAGE_HEIGHT + REVIVE_BELOW);

    _pauseMenu = std::make_shared<PauseMenu>(env.engine->jugglerPtr());

    EndGamePopup::Services popup;
    popup.clock = env.engine->jugglerPtr();
    popup.random = _context.random;
    popup.urlOpener = env.urlOpener;
    popup.store = _store;
    _endGamePopup = std::make_shared<EndGamePopup>(popup);
    _endGamePopup->setVisible(false);
}

void GameScreen::listenRevive() {
    const fw::ListenerKey key(this, "revive");
    _reviveButton->addEventListener(ReviveButton::COMPLETE, key, [this](fw::Event&) { onNoRevive(); });
    _reviveButton->addEventListener(ReviveButton::REVIVE_VIDEO_ACTIVATED, key,
                                    [this](fw::Event&) { onVideoRevive(); });
    _reviveButton->addEventListener(ReviveButton::REVIVE_MONEY_ACTIVATED, key,
                                    [this](fw::Event&) { onMoneyRevive(); });
}

void GameScreen::unlistenRevive() {
    _reviveButton->removeEventListenersOf(this);
}

void GameScreen::onAskRevive() {
    if (_state != STATE_PLAYING && _state != STATE_PAUSED) {
        return;
    }
    auto clock = gameClock();
    if (!clock) {
        return;
    }
    _reviveButton->setPrice(RunOutcome::revivePrice(_reviveCount));
    _reviveButton->setMode(RunOutcome::offersVideo(_reviveCount) ? ReviveButton::VIDEO_ON
                                                                 : ReviveButton::VIDEO_OFF);
    _reviveButton->setX((Constants::STAGE_WIDTH - _reviveButton->getPlacementWidth()) / 2.0);
    _reviveButton->setY(Constants::STAGE_HEIGHT + REVIVE_BELOW);
    _reviveButton->clear();
    _juggler->removeTweens(_reviveButton);
    clock->removeTweens(_reviveButton);
    auto alive = _alive.watch();
    clock
        ->tween(_reviveButton, 0.5, {{"y", Constants::STAGE_HEIGHT - _reviveButton->height() + 60}},
                "easeOutBack")
        ->onComplete([this, alive] {
            if (!!alive) {
                _reviveButton->startTimer(false);
            }
        });
    unlistenRevive();
    listenRevive();
    addChild(_reviveButton);
}

void GameScreen::logRevive(const nlohmann::json& price) {
    Logs::getInstance().logEvent("revive", {{"price", price},
                                            {"day", _store->getDayNumber()},
                                            {"numGame", _store->getNumGame()},
                                            {"checkPoint", _store->getSelectedCheckPointNumber()}});
}

void GameScreen::slideReviveOut(bool remove) {
    _juggler->removeTweens(_reviveButton);
    if (auto clock = gameClock()) {
        clock->removeTweens(_reviveButton);
    }
    auto alive = _alive.watch();
    _juggler->tween(_reviveButton, 0.35, {{"y", Constants::STAGE_HEIGHT + REVIVE_BELOW}}, "easeInBack")
        ->onComplete([this, alive, remove] {
            if (!!alive && remove) {
                _reviveButton->removeFromParent();
            }
        });
}

void GameScreen::onVideoRevive() {
    unlistenRevive();
    logRevive("video");
    _gameController->revive();
    slideReviveOut(false);
    ++_reviveCount;
}

void GameScreen::onMoneyRevive() {
    SoundEngine::instance().playSound("click", 0.4);
    unlistenRevive();
    const std::int32_t price = RunOutcome::revivePrice(_reviveCount);
    const std::int32_t gold = _store->getGoldAmount();
    if (gold >= price) {
        _store->spendGold(price);
        _HUD->init(gold - price);
        logRevive(price);
        if (const AppEnvironment* env = Main::appEnvironment(); env != nullptr && env->social != nullptr) {
            env->social->logAppEvent("fb_mobile_spent_credits",
                                     {{"_valueToSum", price},
                                      {"fb_content_type", "revive"},
                                      {"revive count", std::to_string(_reviveCount)}});
        }
        _gameController->revive();
        slideReviveOut(false);
        ++_reviveCount;
        return;
    }
    // Not enough gold: the shop, and a fresh countdown with every choice when it closes.
    _reviveButton->pauseTimer();
    if (!ShopManager::hasInstance()) {
        reviveOfferBack();
        return;
    }
    _reviveWaitsForShop = true;
    ShopPopup::getInstance().display();
    _HUD->setVisible(false);
}

void GameScreen::reviveOfferBack() {
    _reviveWaitsForShop = false;
    if (_state != STATE_PLAYING && _state != STATE_PAUSED) {
        return;
    }
    _reviveButton->clear();
    _reviveButton->startTimer(false);
    listenRevive();
}

void GameScreen::onNoRevive() {
    unlistenRevive();
    slideReviveOut(true);
    _state = STATE_COMPLETE;
    endRun();
}

void GameScreen::onWin() {
    endRun();
}

void GameScreen::endRun() {
    if (_runEnding) {
        return;
    }
    _runEnding = true;
    _gameController->stopListenTouchEvent();
    fw::unlisten(*_HUD, HUD::PAUSE_LEVEL, fw::ListenerKey(this, "hud"));
    _HUD->setVisible(false);
    _state = STATE_COMPLETE;
    auto alive = _alive.watch();
    _endCall = _frameJuggler->delayedCall(
        [this, alive] {
            if (!alive || _tornDown) {
                return;
            }
            stopPlayGame();
            const bool logged = !_store->getDataState().getUsername().empty();
            Logs::getInstance().logEvent("gameComplete", {{"startAt", 0},
                                                          {"endAt", 1},
                                                          {"distance", _gameController->getMaxDistance()},
                                                          {"coins", _gameController->getNumCoinCollected()},
                                                          {"isLog", logged}});
            _gameController->pauseGame();
            const fw::ListenerKey key(this, "endGamePopup");
            _endGamePopup->addEventListener(EndGamePopup::RESTART_LEVEL, key,
                                            [this](fw::Event&) { restartRun(); });
            _endGamePopup->addEventListener(EndGamePopup::DISPLAY_SHOP, key, [this](fw::Event&) {
                if (ShopManager::hasInstance()) {
                    ShopPopup::getInstance().display();
                }
                _HUD->setVisible(false);
            });
            _endGamePopup->setData(_gameController->getMaxDistance(), _gameController->getNumCoinCollected());
            _endGamePopup->setX((Constants::STAGE_WIDTH - EndGamePopup::POPUP_WIDTH) / 2);
            _endGamePopup->setY(-EndGamePopup::POPUP_HEIGHT);
            _endGamePopup->setVisible(true);
            addChild(_endGamePopup);
            _frameJuggler
                ->tween(_endGamePopup, 0.5,
                        {{"y", (Constants::STAGE_HEIGHT - EndGamePopup::POPUP_HEIGHT) / 2.0}}, "easeOutBack")
                ->onComplete([this, alive] {
                    if (!alive || _tornDown) {
                        return;
                    }
                    _HUD->setVisible(false);
                    InterstitialPacer::getInstance().loadAd();
                    _endGamePopup->startAnimation();
                });
        },
        END_DELAY);
}

void GameScreen::restartRun() {
    if (_state == STATE_RESTARTING || _state == STATE_EXITING || _restartPending || _tornDown) {
        return;
    }
    const auto offer =
        RunOutcome::upgradeOffer(_store->getNumGame(), _store->getDiamondLevel(), _store->getMagnetLevel());
    if (offer != RunOutcome::Upgrade::None) {
        // The restart waits for the offer; until then nothing else may resume or restart the run.
        _restartPending = true;
        showUpgradeOffer(offer);
        return;
    }
    continueRestart();
}

void GameScreen::continueRestart() {
    _restartPending = false;
    _gameController->updateCoinNumber();
    _HUD->init(_store->getGoldAmount());
    _reviveCount = 0;
    unlistenController();
    unlistenRevive();
    _HUD->removeEventListenersOf(this);
    if (_state == STATE_PAUSED) {
        stopPlayGame();
        _pauseMenu->hidePauseMenu();
        _frameJuggler->removeTweens(_pauseQuad);
        auto alive = _alive.watch();
        _frameJuggler->tween(_pauseQuad, 0.2, {{"alpha", 0.0}})->onComplete([this, alive] {
            if (!!alive && _pauseQuad) {
                _pauseQuad->removeFromParent();
            }
        });
    } else if (_state == STATE_COMPLETE) {
        _endGamePopup->removeEventListener(EndGamePopup::RESTART_LEVEL,
                                           fw::ListenerKey(this, "endGamePopup"));
        _endGamePopup->deactivate();
    }
    _state = STATE_RESTARTING;
    fadeOut([this] { afterFadeOut(); });
    Logs::getInstance().resetCountInfo("jump");
}

std::shared_ptr<UpgradePopup> GameScreen::upgradePopup(RunOutcome::Upgrade offer) {
    if (offer == RunOutcome::Upgrade::Diamond) {
        if (!_diamondPopup) {
            _diamondPopup = std::make_shared<DiamondPopup>();
        }
        return _diamondPopup;
    }
    if (!_magnetPopup) {
        _magnetPopup = std::make_shared<MagnetPopup>();
    }
    return _magnetPopup;
}

UpgradePopup* GameScreen::upgradeOffer() const {
    return _upgradeShown.get();
}

void GameScreen::showUpgradeOffer(RunOutcome::Upgrade offer) {
    auto popup = upgradePopup(offer);
    _upgradeShown = popup;
    const bool diamond = offer == RunOutcome::Upgrade::Diamond;
    popup->setX((Constants::STAGE_WIDTH - popup->width()) / 2);
    popup->setY(-popup->height());
    _frameJuggler->removeTweens(_pauseQuad);
    _pauseQuad->setAlpha(0);
    addChild(_pauseQuad);
    addChild(popup);
    _frameJuggler->tween(popup, 1.0, {{"y", (Constants::STAGE_HEIGHT - popup->height()) / 2}}, "easeOutBack");
    _frameJuggler->tween(_pauseQuad, 0.2, {{"alpha", PAUSE_DIM}});
    const fw::ListenerKey key(this, "upgrade");
    const std::string close = diamond ? DiamondPopup::CLOSE_REQUEST : MagnetPopup::CLOSE_REQUEST;
    const std::string shop = diamond ? DiamondPopup::SHOP_REQUEST : MagnetPopup::SHOP_REQUEST;
    const double rise = diamond ? 0.5 : 0.3;
    const std::string product = diamond ? "local.diamondlvl1" : "local.magnetlvl1";
    popup->addEventListener(close, key, [this, popup, rise](fw::Event&) {
        popup->removeEventListenersOf(this);
        closeUpgradeOffer(popup, rise, 0);
    });
    popup->addEventListener(shop, key, [this, popup, rise, product](fw::Event&) {
        popup->removeEventListenersOf(this);
        if (!ShopManager::hasInstance()) {
            closeUpgradeOffer(popup, rise, 0);
            return;
        }
        ShopPopup::getInstance().display(product);
        _HUD->setVisible(false);
        _upgradeWaitsForShop = popup;
        _upgradeRise = rise;
    });
}

void GameScreen::closeUpgradeOffer(const std::shared_ptr<UpgradePopup>& popup, double rise, double delay) {
    _upgradeShown.reset();
    _frameJuggler->removeTweens(popup);
    auto alive = _alive.watch();
    std::weak_ptr<UpgradePopup> weak = popup;
    _frameJuggler->tween(popup, rise, {{"y", -popup->height()}}, "easeOutBack")
        ->setDelay(delay)
        .onComplete([weak] {
            if (auto p = weak.lock()) {
                p->removeFromParent();
            }
        });
    _frameJuggler->removeTweens(_pauseQuad);
    _frameJuggler->tween(_pauseQuad, 0.2, {{"alpha", 0.0}})->onComplete([this, alive] {
        if (!!alive && _pauseQuad && _state != STATE_PAUSED) {
            _pauseQuad->removeFromParent();
        }
    });
    continueRestart();
}

void GameScreen::afterFadeOut() {
    if (_tornDown) {
        return;
    }
    auto& pacer = InterstitialPacer::getInstance();
    fw::unlisten(pacer, InterstitialPacer::AD_CLOSED, fw::ListenerKey(this, "interstitial"));
    fw::listen(pacer, InterstitialPacer::AD_CLOSED, fw::ListenerKey(this, "interstitial"),
               [this] { onInterstitialClosed(); });
    if (pacer.tryDisplayAd()) {
        TimedEvent::start(INTERSTITIAL_EVENT, {{"screen", "game"}, {"state", statesName[_state]}});
        SoundEngine::instance().stopMusic(0.3);
        _waitingInterstitial = true;
        // An interstitial that never reports its close does not leave the player before a black screen.
        auto alive = _alive.watch();
        _interstitialTimeout = _frameJuggler->delayedCall(
            [this, alive] {
                if (!!alive && _waitingInterstitial) {
                    Debug::log("[GameScreen] the interstitial never reported its close: going on");
                    onInterstitialClosed();
                }
            },
            INTERSTITIAL_TIMEOUT);
        return;
    }
    fw::unlisten(pacer, InterstitialPacer::AD_CLOSED, fw::ListenerKey(this, "interstitial"));
    if (ZindoOrvidAchievement::hasInstance()) {
        ZindoOrvidAchievement::getInstance().forceAchievementIncrement("coin");
        ZindoOrvidAchievement::getInstance().forceAchievementIncrement("diamond");
    }
    if (_state == STATE_EXITING) {
        teardown();
        dispatchEventWith(Main::MAP_SCREEN, true);
        return;
    }
    if (_state == STATE_RESTARTING) {
        _gameController->clean();
        _HUD->reset();
        _pauseMenu->removeEventListenersOf(this);
        _pauseMenu->removeFromParent();
        _frameJuggler->removeTweens(_pauseQuad);
        _pauseQuad->removeFromParent();
        removeCongratulation();
        _runEnding = false;
        _reviveWaitsForShop = false;
        _currentCheckPoint.reset();
        _currentPCP.reset();
        _shopPausedRun = false;
        startRun();
        _endGamePopup->deactivate();
        _endGamePopup->setVisible(false);
        _juggler->purge();
        _reviveButton->clear();
        _reviveButton->setY(Constants::STAGE_HEIGHT + REVIVE_BELOW);
        placeOfferBelow();
    }
}

void GameScreen::onInterstitialClosed() {
    if (!_waitingInterstitial) {
        return;
    }
    _waitingInterstitial = false;
    _interstitialTimeout.cancel();
    TimedEvent::stop(INTERSTITIAL_EVENT);
    SoundEngine::instance().playMusic("gameMusic", 0.3);
    fw::unlisten(InterstitialPacer::getInstance(), InterstitialPacer::AD_CLOSED,
                 fw::ListenerKey(this, "interstitial"));
    afterFadeOut();
}

void GameScreen::exitLevel() {
    if (_state == STATE_RESTARTING || _state == STATE_EXITING || _restartPending || _tornDown) {
        return;
    }
    stopPlayGame();
    _state = STATE_EXITING;
    fadeOut([this] { afterFadeOut(); });
}

void GameScreen::showPauseMenu() {
    addChild(_pauseMenu);
    _pauseMenu->show();
    const fw::ListenerKey key(this, "pauseMenu");
    _pauseMenu->addEventListener(PauseMenu::RESUME_LEVEL, key, [this](fw::Event&) { resumeLevel(); });
    _pauseMenu->addEventListener(PauseMenu::RESTART_LEVEL, key, [this](fw::Event&) { restartRun(); });
    _pauseMenu->addEventListener(PauseMenu::EXIT_LEVEL, key, [this](fw::Event&) { exitLevel(); });
}

void GameScreen::hidePauseMenu() {
    _pauseMenu->hidePauseMenu();
}

void GameScreen::teardown() {
    if (_tornDown) {
        return;
    }
    _tornDown = true;
    _alive.revoke();
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "frame"));
    _endCall.cancel();
    _hiddenCall.cancel();
    _interstitialTimeout.cancel();
    fw::unlisten(InterstitialPacer::getInstance(), InterstitialPacer::AD_CLOSED,
                 fw::ListenerKey(this, "interstitial"));
    if (_waitingInterstitial) {
        _waitingInterstitial = false;
        TimedEvent::stopIfRunning(INTERSTITIAL_EVENT);
    }
    TimedEvent::stopIfRunning(PLAY_GAME);
    if (_pauseMenu) {
        _pauseMenu->removeEventListenersOf(this);
        _pauseMenu->destroy();
    }
    if (_endGamePopup) {
        _endGamePopup->removeEventListenersOf(this);
        _endGamePopup->destroy();
    }
    if (_checkPointButton) {
        _checkPointButton->removeEventListenersOf(this);
        _checkPointButton->destroy();
    }
    if (_HUD) {
        _HUD->removeEventListenersOf(this);
        _HUD->destroy();
    }
    if (_reviveButton) {
        _reviveButton->removeEventListenersOf(this);
        _reviveButton->destroy();
    }
    for (const auto& popup : {std::static_pointer_cast<UpgradePopup>(_diamondPopup),
                              std::static_pointer_cast<UpgradePopup>(_magnetPopup)}) {
        if (popup) {
            popup->removeEventListenersOf(this);
            popup->destroy();
        }
    }
    _upgradeWaitsForShop.reset();
    if (_listeningShop && ShopPopup::hasInstance()) {
        ShopPopup::getInstance().removeEventListenersOf(this);
    }
    _listeningShop = false;
    if (_currentLevelInfo) {
        _currentLevelInfo->destroy();
    }
    removeCongratulation();
    if (_frameJuggler) {
        for (const auto& layer : {_transitionQuad, _pauseQuad}) {
            if (layer) {
                _frameJuggler->removeTweens(layer);
            }
        }
        for (const fw::DisplayObject* o : {static_cast<fw::DisplayObject*>(_endGamePopup.get()),
                                           static_cast<fw::DisplayObject*>(_diamondPopup.get()),
                                           static_cast<fw::DisplayObject*>(_magnetPopup.get())}) {
            if (o) {
                _frameJuggler->removeTweens(o);
            }
        }
    }
    if (_transitionQuad) {
        _transitionQuad->removeFromParent();
    }
    if (_pauseQuad) {
        _pauseQuad->removeFromParent();
    }
    if (_gameController) {
        _gameController->removeEventListenersOf(this);
        _gameController->destroy();
    }
    if (_juggler) {
        _juggler->purge();
    }
    if (currentClock() == _juggler.get()) {
        currentClock() = nullptr;
    }
    const bool started = _gameController != nullptr;
    removeChildren();
    if (started) {
        SoundEngine::instance().stopMusic(0.3);
    }
}

void GameScreen::dispose() {
    if (isDisposed()) {
        return;
    }
    // The same teardown as the exit's (the popup's "map" leaves this way); a second one does nothing.
    teardown();
    Screen::dispose();
}

}  // namespace zindo::orvid
