#include "orvid/game/GameController.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "game/core/Camera.h"
#include "game/core/ParallaxBackground.h"
#include "game/core/SceneManager.h"
#include "game/core/level/LevelInfo.h"
#include "game/core/physics/PhysicEngine.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/AObstacle.h"
#include "game/obstacle/Coin.h"
#include "game/obstacle/wheel/AWheel.h"
#include "game/tutorial/ATutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/data/ZindoDataState.h"
#include "orvid/game/obstacle/wheel/CheckPointWheel.h"
#include "orvid/game/obstacle/wheel/PCPWheel.h"
#include "platform/core/Int32.h"
#include "platform/display/TouchEvent.h"

namespace zindo::orvid {

namespace {

std::int32_t metres(double units) {
    return static_cast<std::int32_t>(std::trunc(units / GameController::UNITS_PER_METRE));
}

template <typename Table>
auto atLevel(const Table& table, std::int32_t level) {
    const auto last = static_cast<std::int32_t>(table.size()) - 1;
    return table[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace

GameController::GameController(CoreContext& context, ZindoDataManager& store, double stageFrameRate)
    : GAME_FRAMERATE(_frameRate.gameFrameRate),
      _context(context),
      _store(store),
      _frameRate(std::clamp(fw::toInt32(stageFrameRate), MIN_FPS, MAX_FPS)) {
    setName("gameController");
    addEventListener("touch", fw::ListenerKey(this, "touch"), [this](fw::Event& event) {
        auto* touchEvent = dynamic_cast<fw::TouchEvent*>(&event);
        if (touchEvent != nullptr && touchEvent->getTouch(this, fw::TouchPhase::Began) != nullptr) {
            touchBegan();
        }
    });
}

GameController::~GameController() {
    if (_sceneManager || _physicEngine) {
        destroy();
    }
}

nlohmann::json GameController::getBackground() {
    static const std::pair<const char*, double> layers[] = {{"orvidBg01", 0.8},  {"orvidBg02", 0.7},
                                                            {"orvidBg03", 0.65}, {"orvidBg04", 0.6},
                                                            {"orvidBg05", 0.55}, {"orvidBg06", 0.0}};
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [texture, factor] : layers) {
        // The hills stand on the level's floor and are not drawn to repeat upwards: they stay single
        // rows. The sky, at the back, does not move and is drawn without blending.
        list.push_back(
            {{"parallax", factor}, {"textureName", texture}, {"isForeground", false}, {"sticked", true}});
    }
    list.back()["sticked"] = false;
    list.back()["noBlend"] = true;
    return list;
}

void GameController::startLevel(std::shared_ptr<LevelInfo> level) {
    _store.incrementGameCounter();
    _totalCoinCollected = 0;
    _currentLevel = std::move(level);
    _startX = _currentLevel->getPlayerPosition()->x;
    _maxZindoX = _startX;

    // The stored values are read at every run: a login during the visit may have replaced the state.
    std::vector<std::int32_t> stored;
    for (const auto& value : _store.getDataState().getProperty(ZindoDataState::CHECK_POINT)) {
        stored.push_back(value.is_number() ? value.get<std::int32_t>() : -1);
    }
    _currentLevel->updateCheckPointInfo(stored);
    _currentLevel->updateDiamandPosition(*_context.random, _store.getDiamondLevel());
    Coin::setMagnetRadius(atLevel(Constants::MAGNET_RADIUS, _store.getMagnetLevel()));
    placeStart();

    if (!_sceneManager) {
        _sceneManager = std::make_shared<SceneManager>(_context);
    }
    _sceneManager->init(_currentLevel->getLevelPartition(), _currentLevel->getLevelSpace(),
                        _currentLevel->getPartitionSize(), *_currentLevel->getPlayerPosition(),
                        _currentLevel->getObstacleDataList(), _currentLevel->getTutorialList());
    listenScene();
    _hero = _sceneManager->getHero();
    listenHero();

    _camera = std::make_shared<Camera>(_sceneManager->getViewRect(), _currentLevel->getLevelSpace());
    _camera->init(_hero);
    if (!_physicEngine) {
        _physicEngine = std::make_unique<PhysicEngine>();
    }
    _physicActive = true;
    _physicEngine->init({_hero}, _sceneManager->getObstacleList());

    addChild(_sceneManager);
    _parallaxBG = std::make_shared<ParallaxBackground>(*_context.art, _sceneManager->getViewRect(),
                                                       _currentLevel->getLevelSpace(), true);
    _parallaxBG->init(getBackground());
    addChild(_parallaxBG->getForeGround());
    addChildAt(_parallaxBG->getBackGround(), 0);
    _jumpOnTouch = true;
}

void GameController::placeStart() {
    const auto& start = *_currentLevel->getPlayerPosition();
    // The safe point of a run that dies before any safe wheel: the wheel it started on, else its start.
    _lastBasicWheelPosition = start;
    const auto& pcp = _store.getSelectedPCPName();
    if (pcp) {
        for (const auto& record : _currentLevel->getObstacleDataList()) {
            if (record->getType() == AWheel::TYPE_PCP && record->text("name") == *pcp) {
                _currentLevel->placeZindoOnPCP(*pcp);
                _lastBasicWheelPosition = {record->number("x"), record->number("y")};
                return;
            }
        }
        // A name the level lacks: the level's start, as the level reports.
        _currentLevel->placeZindoOnPCP(*pcp);
        return;
    }
    const std::int32_t number = _store.getSelectedCheckPointNumber();
    if (number == 0) {
        return;
    }
    const auto& list = _currentLevel->getCheckPointList();
    _currentLevel->placeZindoOnCheckPoint(number);
    if (number >= 1 && number <= static_cast<std::int32_t>(list.size())) {
        const auto& record = list[static_cast<std::size_t>(number - 1)];
        _lastBasicWheelPosition = {record->number("x"), record->number("y")};
        _playedTime = _store.getCheckPointTime(number);
    }
}

void GameController::listenScene() {
    const fw::ListenerKey key(this, "scene");
    _sceneManager->addEventListener(SceneManager::OBSTACLE_ADDED, key, [this](fw::Event& event) {
        _physicEngine->addObstacle(event.dataAs<std::shared_ptr<AObstacle>>());
    });
    _sceneManager->addEventListener(SceneManager::OBSTACLE_REMOVED, key, [this](fw::Event& event) {
        _physicEngine->removeObstacle(event.dataAs<std::shared_ptr<AObstacle>>());
    });
    _sceneManager->addEventListener(SceneManager::PHYSIC_OBJECT_ADDED, key, [this](fw::Event& event) {
        _physicEngine->addPhysicsObject(event.dataAs<std::shared_ptr<Player>>());
    });
    _sceneManager->addEventListener(SceneManager::OBSTACLE_DESTROYED, key, [this](fw::Event& event) {
        _physicEngine->destroyObstacle(event.dataAs<std::shared_ptr<AObstacle>>());
    });
    _sceneManager->addEventListener(TutorialManager::TUTORIAL_ADDED, key, [this](fw::Event& event) {
        if (auto tutorial = event.dataOr<std::shared_ptr<ATutorial>>(nullptr)) {
            onTutorialAdded(tutorial->getPauseTime());
        }
    });
}

void GameController::listenHero() {
    const fw::ListenerKey key(this, "hero");
    _hero->addEventListener(Player::STATUS_WIN, key, [this](fw::Event&) {
        _state = STATE_COMPLETE;
        updateCoinNumber();
        dispatchEventWith(STATUS_WIN);
    });
    _hero->addEventListener(Player::STATUS_DEAD, key, [this](fw::Event&) { onHeroDead(); });
    _hero->addEventListener(Player::COIN_COLLECTED, key, [this](fw::Event& event) {
        const auto coin = event.dataOr<std::shared_ptr<Coin>>(nullptr);
        onCoin(coin && coin->isDiamond());
    });
    _hero->addEventListener(Player::SAFE_WHEEL, key, [this](fw::Event& event) {
        if (const auto wheel = event.dataOr<std::shared_ptr<AWheel>>(nullptr)) {
            _lastBasicWheelPosition = wheel->getPosition();
        }
    });
}

void GameController::onCoin(bool diamond) {
    const std::int32_t value = diamond ? DIAMOND_VALUE : COIN_VALUE;
    _coinCollected += value;
    _totalCoinCollected += value;
    dispatchEventWith(COIN_COLLECTED, false, value);
}

void GameController::updateCoinNumber() {
    _store.increaseGold(_coinCollected);
    _coinCollected = 0;
}

void GameController::resumeGame() {
    if (_state == STATE_INIT) {
        _playedTime = 0;
    }
    if (!_looping) {
        _looping = true;
        addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "loop"),
                         [this](fw::Event& event) { gameLoop(event.dataOr<double>(0.0)); });
    }
    _state = STATE_PLAYING;
}

void GameController::pauseGame() {
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "loop"));
    _looping = false;
    updateCoinNumber();
    _state = STATE_PAUSED;
}

void GameController::stopListenTouchEvent() {
    _jumpOnTouch = false;
}

std::int32_t GameController::getCurrentCheckPoint() const {
    if (!_hero || _hero->getState() != StickablePhysicObject::STATE_STICKED) {
        return -1;
    }
    const auto wheel = std::dynamic_pointer_cast<CheckPointWheel>(_hero->getStickedObstacle());
    return wheel ? wheel->getCheckPointNumber() : -1;
}

std::string GameController::getCurrentPCP() const {
    if (!_hero || _hero->getState() != StickablePhysicObject::STATE_STICKED) {
        return "0_0";
    }
    const auto wheel = std::dynamic_pointer_cast<PCPWheel>(_hero->getStickedObstacle());
    return wheel ? wheel->getPCPName() : "0_0";
}

std::int32_t GameController::getZindoStart() const {
    return static_cast<std::int32_t>(std::trunc(_startX));
}

std::int32_t GameController::getMaxDistance() const {
    return metres(_maxZindoX - _startX);
}

std::int32_t GameController::getHeroDistance() const {
    return _hero ? metres(_hero->getPosition().x - _startX) : 0;
}

void GameController::gameLoop(double passedTime) {
    if (!_sceneManager || !_camera) {
        return;
    }
    _frameRate.record(passedTime);
    const double dt = 1.0 / GAME_FRAMERATE;
    if (_physicActive) {
        _physicEngine->ticks(dt);
        if (_state == STATE_PLAYING && !_freezeTime) {
            _playedTime = fw::toInt32(_playedTime + dt * 1000);
        }
    }
    // A hero's event inside the step may have ended the run (the run screen cleaning it).
    if (!_sceneManager || !_camera) {
        return;
    }
    const fw::Point offset = _camera->update();
    _sceneManager->moveMap(offset, dt);
    if (const auto clock = _sceneManager->gameJuggler()) {
        clock->advanceTime(dt);
    }
    if (_hero && _hero->getPosition().x > _maxZindoX) {
        _maxZindoX = _hero->getPosition().x;
    }
    if (_parallaxBG) {
        _parallaxBG->update(offset);
    }
}

void GameController::touchBegan() {
    if (_tutorialPause.isActive()) {
        // The touch that ends a pause only ends it.
        _tutorialPause.tap();
        return;
    }
    if (_jumpOnTouch && _hero) {
        _hero->jump();
    }
}

void GameController::onTutorialAdded(double pauseTime) {
    if (pauseTime <= 0 || !_sceneManager) {
        return;
    }
    _physicActive = false;
    const bool jumpWasOn = _jumpOnTouch;
    _jumpOnTouch = false;
    int index = 0;
    if (_parallaxBG) {
        index = getChildIndex(_parallaxBG->getBackGround().get()) + 1;
    }
    _tutorialPause.start(pauseTime, _sceneManager->gameJuggler(), *this, index, Constants::STAGE_WIDTH,
                         Constants::STAGE_HEIGHT, [this, jumpWasOn]() {
                             _physicActive = true;
                             _jumpOnTouch = jumpWasOn;
                         });
}

void GameController::onHeroDead() {
    if (_physicEngine && _hero) {
        _physicEngine->removePhysicsObject(_hero);
    }
    if (_camera) {
        _camera->stop();
    }
    updateCoinNumber();
    if (_sceneManager) {
        _sceneManager->handleHeroDeath();
    }
}

void GameController::revive() {
    if (!_hero || !_camera) {
        return;
    }
    _hero->setVisible(false);
    _physicActive = false;
    *_reviveTarget = _lastBasicWheelPosition;
    _camera->removeEventListener(Camera::COMPLETE, fw::ListenerKey(this, "revive"));
    _camera->addEventListener(Camera::COMPLETE, fw::ListenerKey(this, "revive"),
                              [this](fw::Event&) { onReviveGlideEnded(); });
    _camera->gotoPosition(_reviveTarget);
    _camera->resume();
}

void GameController::onReviveGlideEnded() {
    if (_camera) {
        _camera->removeEventListener(Camera::COMPLETE, fw::ListenerKey(this, "revive"));
    }
    if (!_hero || !_sceneManager || !_physicEngine) {
        return;
    }
    _physicActive = true;
    // Always the same height above the wheel: the remembered centre itself does not move.
    const fw::Point place{_lastBasicWheelPosition.x, _lastBasicWheelPosition.y - REVIVE_HEIGHT};
    _sceneManager->recreateDestroyedObstacle();
    if (const auto clock = _sceneManager->gameJuggler()) {
        clock->removeTweens(_hero);
    }
    _hero->getPosition().x = place.x;
    _hero->getPosition().y = place.y;
    _physicEngine->addPhysicsObject(_hero);
    _hero->revive();
    _hero->setVisible(true);
    _sceneManager->replaceHeroRevive();
}

void GameController::clean() {
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "loop"));
    _looping = false;
    _jumpOnTouch = false;
    _tutorialPause.cancel();
    if (_sceneManager) {
        _sceneManager->clean();
        _sceneManager->removeFromParent();
        _sceneManager->removeEventListenersOf(this);
    }
    if (_hero) {
        _hero->removeEventListenersOf(this);
        _hero.reset();
    }
    if (_camera) {
        _camera->removeEventListenersOf(this);
        _camera->destroy();
        _camera.reset();
    }
    if (_parallaxBG) {
        _parallaxBG->getForeGround()->removeFromParent();
        _parallaxBG->getBackGround()->removeFromParent();
        _parallaxBG->destroy();
        _parallaxBG.reset();
    }
    if (_physicEngine) {
        _physicEngine->clean();
    }
    _playedTime = 0;
    _maxZindoX = 0;
}

void GameController::destroy() {
    clean();
    if (_sceneManager) {
        _sceneManager->destroy();
        _sceneManager.reset();
    }
    if (_physicEngine) {
        _physicEngine->destroy();
        _physicEngine.reset();
    }
}

}  // namespace zindo::orvid
