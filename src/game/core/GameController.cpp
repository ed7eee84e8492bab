#include "game/core/GameController.h"

#include "game/core/Camera.h"
#include "game/core/IBackgroundSource.h"
#include "game/core/ParallaxBackground.h"
#include "game/core/SceneManager.h"
#include "game/core/level/LevelInfo.h"
#include "game/core/physics/PhysicEngine.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/AObstacle.h"
#include "game/tutorial/ATutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Int32.h"
#include "platform/display/TouchEvent.h"

namespace zindo {

PointPool& GameController::pointPool() {
    static PointPool pool;
    return pool;
}

GameController::GameController(CoreContext& context, IBackgroundSource& background, double stageFrameRate)
    : GAME_FRAMERATE(_frameRate.gameFrameRate),
      _context(context),
      _background(background),
      _frameRate(fw::toInt32(stageFrameRate)) {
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

void GameController::startLevel(std::shared_ptr<LevelInfo> level) {
    // The plane list first: it may not be available yet, and then nothing of the run is built.
    const nlohmann::json& planes = _background.getBackground();
    _currentLevel = std::move(level);
    if (!_sceneManager) {
        _sceneManager = std::make_shared<SceneManager>(_context);
    }
    _sceneManager->init(_currentLevel->getLevelPartition(), _currentLevel->getLevelSpace(),
                        _currentLevel->getPartitionSize(), *_currentLevel->getPlayerPosition(),
                        _currentLevel->getObstacleDataList(), _currentLevel->getTutorialList());
    listenScene();
    _hero = _sceneManager->getHero();
    fw::listen(*_hero, Player::STATUS_WIN, fw::ListenerKey(this, "win"), [this] {
        _state = STATE_COMPLETE;
        fw::dispatch(*this, STATUS_WIN);
    });
    fw::listen(*_hero, Player::STATUS_DEAD, fw::ListenerKey(this, "dead"), [this] { onHeroDead(); });
    fw::listen(*_hero, Player::COIN_COLLECTED, fw::ListenerKey(this, "coin"),
               [this](const std::shared_ptr<Coin>&) { fw::dispatch(*this, COIN_COLLECTED); });
    _camera = std::make_shared<Camera>(_sceneManager->getViewRect(), _currentLevel->getLevelSpace());
    _camera->init(_hero);
    if (!_physicEngine) {
        _physicEngine = std::make_unique<PhysicEngine>();
    }
    _physicActive = true;
    _physicEngine->init({_hero}, _sceneManager->getObstacleList());
    addChild(_sceneManager);
    _parallaxBG = std::make_shared<ParallaxBackground>(*_context.art, _sceneManager->getViewRect(),
                                                       _currentLevel->getLevelSpace(), true,
                                                       _context.stageWidth, _context.stageHeight);
    _parallaxBG->init(planes);
    addChild(_parallaxBG->getForeGround());
    addChildAt(_parallaxBG->getBackGround(), 0);
    _jumpOnTouch = true;
}

void GameController::listenScene() {
    const fw::ListenerKey key(this, "scene");
    using ObstaclePtr = SceneManager::ObstaclePtr;
    fw::listen(*_sceneManager, SceneManager::OBSTACLE_ADDED, key,
               [this](const ObstaclePtr& obstacle) { _physicEngine->addObstacle(obstacle); });
    fw::listen(*_sceneManager, SceneManager::OBSTACLE_REMOVED, key,
               [this](const ObstaclePtr& obstacle) { _physicEngine->removeObstacle(obstacle); });
    fw::listen(*_sceneManager, SceneManager::PHYSIC_OBJECT_ADDED, key,
               [this](const std::shared_ptr<Player>& hero) { _physicEngine->addPhysicsObject(hero); });
    fw::listen(*_sceneManager, SceneManager::OBSTACLE_DESTROYED, key,
               [this](const ObstaclePtr& obstacle) { _physicEngine->destroyObstacle(obstacle); });
    fw::listen(*_sceneManager, TutorialManager::TUTORIAL_ADDED, key,
               [this](const std::shared_ptr<ATutorial>& tutorial) {
                   if (tutorial) {
                       onTutorialAdded(tutorial->getPauseTime());
                   }
               });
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
    _state = STATE_PAUSED;
}

void GameController::stopListenTouchEvent() {
    _jumpOnTouch = false;
}

void GameController::gameLoop(double passedTime) {
    if (!_sceneManager || !_camera) {
        return;
    }
    _frameRate.record(passedTime);
    const double dt = 1.0 / GAME_FRAMERATE;
    if (_physicActive) {
        timerUpdated->dispatch();
        _physicEngine->ticks(dt);
        if (_state == STATE_PLAYING) {
            _playedTime = fw::toInt32(_playedTime + dt * 1000);
        }
    }
    // A hero's event inside the step may have ended the run (an owner cleaning on "statusWin").
    if (!_sceneManager || !_camera) {
        return;
    }
    const fw::Point offset = _camera->update();
    _sceneManager->moveMap(offset, dt);
    if (const auto& clock = _sceneManager->gameJuggler()) {
        clock->advanceTime(dt);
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
    _tutorialPause.start(pauseTime, _sceneManager->gameJuggler(), *this, index, _context.stageWidth,
                         _context.stageHeight, [this, jumpWasOn]() {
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
    if (_sceneManager) {
        _sceneManager->handleHeroDeath();
    }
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
        _camera->destroy();
        _camera.reset();
    }
    if (_parallaxBG) {
        _parallaxBG->getForeGround()->removeFromParent();
        _parallaxBG->getBackGround()->removeFromParent();
        _parallaxBG->destroy();
    }
    if (_physicEngine) {
        _physicEngine->clean();
    }
    _playedTime = 0;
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
    if (_parallaxBG) {
        _parallaxBG->destroy();
        _parallaxBG.reset();
    }
    if (timerUpdated) {
        timerUpdated->removeAll();
    }
}

}  // namespace zindo
