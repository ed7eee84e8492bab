/*
 * Runs one level from start to teardown. startLevel builds the scene, camera, physics and
 * backdrop, but the loop runs only once resumeGame hooks gameLoop to the frame event. Each frame
 * goes through physics, camera, map, game clock and backdrop in that order. Scene events keep the
 * engine's obstacles in line with the scene's, and hero events become the controller's own or lead
 * to the death handling. clean ends a run but keeps the scene manager and the engine for the next
 * startLevel, while destroy drops them too.
 */
#include "game/core/GameController.h"

#include <nlohmann/json.hpp>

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

// Built on the first call and shared by all controllers until the program exits.
PointPool& GameController::pointPool() {
    static PointPool pool;
    return pool;
}

GameController::GameController(CoreContext& context, IBackgroundSource& background, double stageFrameRate)
    : GAME_FRAMERATE(frameRate_.gameFrameRate),
      context_(context),
      background_(background),
      frameRate_(fw::toInt32(stageFrameRate)) {
    addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "touch"), [this](fw::Event& event) {
        auto* touchEvent = dynamic_cast<fw::TouchEvent*>(&event);
        if (touchEvent != nullptr && touchEvent->getTouch(this, fw::TouchPhase::Began) != nullptr) {
            touchBegan();
        }
    });
}

GameController::~GameController() {
    if (sceneManager_ || physicEngine_) {
        destroy();
    }
}

void GameController::startLevel(std::shared_ptr<LevelInfo> level) {
    // The plane list first: it may not be available yet, and then nothing of the run is built.
    const nlohmann::json& planes = background_.getBackground();
    currentLevel_ = std::move(level);
    if (!sceneManager_) {
        sceneManager_ = std::make_shared<SceneManager>(context_);
    }
    // The scene is filled before listenScene hooks it, so the engine gets these first obstacles
    // from getObstacleList below and only later changes by event.
    sceneManager_->init(currentLevel_->getLevelPartition(), currentLevel_->getLevelSpace(),
                        currentLevel_->getPartitionSize(), *currentLevel_->getPlayerPosition(),
                        currentLevel_->getObstacleDataList(), currentLevel_->getTutorialList());
    listenScene();
    hero_ = sceneManager_->getHero();
    fw::listen(*hero_, Player::STATUS_WIN, fw::ListenerKey(this, "win"), [this] {
        // Leaving STATE_PLAYING freezes the played time, though the loop itself goes on until it
        // is paused or cleaned.
        state_ = STATE_COMPLETE;
        fw::dispatch(*this, STATUS_WIN);
    });
    fw::listen(*hero_, Player::STATUS_DEAD, fw::ListenerKey(this, "dead"), [this] { onHeroDead(); });
    fw::listen(*hero_, Player::COIN_COLLECTED, fw::ListenerKey(this, "coin"),
               [this](const std::shared_ptr<Coin>&) { fw::dispatch(*this, COIN_COLLECTED); });
    camera_ = std::make_shared<Camera>(sceneManager_->getViewRect(), currentLevel_->getLevelSpace());
    camera_->init(hero_);
    if (!physicEngine_) {
        physicEngine_ = std::make_unique<PhysicEngine>();
    }
    physicActive_ = true;
    physicEngine_->init({hero_}, sceneManager_->getObstacleList());
    addChild(sceneManager_);
    parallaxBG_ = std::make_shared<ParallaxBackground>(*context_.art, sceneManager_->getViewRect(),
                                                       currentLevel_->getLevelSpace(), true,
                                                       context_.stageWidth, context_.stageHeight);
    parallaxBG_->init(planes);
    addChild(parallaxBG_->getForeGround());
    // Index 0 puts the backdrop behind the scene, while the foreground was added over it.
    addChildAt(parallaxBG_->getBackGround(), 0);
    jumpOnTouch_ = true;
}

void GameController::listenScene() {
    const fw::ListenerKey key(this, "scene");
    using ObstaclePtr = SceneManager::ObstaclePtr;
    fw::listen(*sceneManager_, SceneManager::OBSTACLE_ADDED, key,
               [this](const ObstaclePtr& obstacle) { physicEngine_->addObstacle(obstacle); });
    fw::listen(*sceneManager_, SceneManager::OBSTACLE_REMOVED, key,
               [this](const ObstaclePtr& obstacle) { physicEngine_->removeObstacle(obstacle); });
    fw::listen(*sceneManager_, SceneManager::PHYSIC_OBJECT_ADDED, key,
               [this](const std::shared_ptr<Player>& hero) { physicEngine_->addPhysicsObject(hero); });
    fw::listen(*sceneManager_, SceneManager::OBSTACLE_DESTROYED, key,
               [this](const ObstaclePtr& obstacle) { physicEngine_->destroyObstacle(obstacle); });
    fw::listen(*sceneManager_, TutorialManager::TUTORIAL_ADDED, key,
               [this](const std::shared_ptr<ATutorial>& tutorial) {
                   if (tutorial) {
                       onTutorialAdded(tutorial->getPauseTime());
                   }
               });
}

void GameController::resumeGame() {
    if (state_ == STATE_INIT) {
        playedTime_ = 0;
    }
    // Keeps a second resumeGame from hooking the loop again while it is already running.
    if (!looping_) {
        looping_ = true;
        addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "loop"),
                         [this](fw::Event& event) { gameLoop(event.dataOr<double>(0.0)); });
    }
    state_ = STATE_PLAYING;
}

void GameController::pauseGame() {
    // Without the frame event the whole loop stands still, game clock included, unlike in a
    // tutorial pause.
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "loop"));
    looping_ = false;
    state_ = STATE_PAUSED;
}

void GameController::stopListenTouchEvent() {
    jumpOnTouch_ = false;
}

void GameController::gameLoop(double passedTime) {
    if (!sceneManager_ || !camera_) {
        return;
    }
    frameRate_.record(passedTime);
    // GAME_FRAMERATE refers to frameRate_'s own value, so the step follows whatever record has
    // just left there; at 50 it is 0.02 s, which adds 20 ms to the played time.
    const double dt = 1.0 / GAME_FRAMERATE;
    // A tutorial pause stops only this block; the camera, the map and the game clock run on, and
    // the pause itself is given that clock.
    if (physicActive_) {
        timerUpdated->dispatch();
        physicEngine_->ticks(dt);
        if (state_ == STATE_PLAYING) {
            playedTime_ = fw::toInt32(playedTime_ + dt * 1000);
        }
    }
    // A hero's event inside the step may have ended the run (an owner cleaning on "statusWin").
    if (!sceneManager_ || !camera_) {
        // clean drops camera_ but keeps sceneManager_, so both have to be tested.
        return;
    }
    // One offset serves the scene and the backdrop, which keeps the two in step.
    const fw::Point offset = camera_->update();
    sceneManager_->moveMap(offset, dt);
    if (const auto& clock = sceneManager_->gameJuggler()) {
        clock->advanceTime(dt);
    }
    if (parallaxBG_) {
        parallaxBG_->update(offset);
    }
}

void GameController::touchBegan() {
    if (tutorialPause_.isActive()) {
        // The touch that ends a pause only ends it.
        tutorialPause_.tap();
        return;
    }
    if (jumpOnTouch_ && hero_) {
        hero_->jump();
    }
}

void GameController::onTutorialAdded(double pauseTime) {
    if (pauseTime <= 0 || !sceneManager_) {
        return;
    }
    physicActive_ = false;
    // Remembered because jumping may already be off through stopListenTouchEvent, and the end of
    // the pause must not turn it on.
    const bool jumpWasOn = jumpOnTouch_;
    jumpOnTouch_ = false;
    int index = 0;
    // The slot just above the backdrop: with the backdrop at index 0 the pause gets 1, under the
    // scene.
    if (parallaxBG_) {
        index = getChildIndex(parallaxBG_->getBackGround().get()) + 1;
    }
    tutorialPause_.start(pauseTime, sceneManager_->gameJuggler(), *this, index, context_.stageWidth,
                         context_.stageHeight, [this, jumpWasOn]() {
                             physicActive_ = true;
                             jumpOnTouch_ = jumpWasOn;
                         });
}

// The loop is not stopped here: the dead hero leaves the physics and the view freezes, while the
// game clock and the scene's own handling of the death go on.
void GameController::onHeroDead() {
    if (physicEngine_ && hero_) {
        physicEngine_->removePhysicsObject(hero_);
    }
    if (camera_) {
        camera_->stop();
    }
    if (sceneManager_) {
        sceneManager_->handleHeroDeath();
    }
}

void GameController::clean() {
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "loop"));
    looping_ = false;
    jumpOnTouch_ = false;
    tutorialPause_.cancel();
    if (sceneManager_) {
        // Cleaned before its listeners are removed, so that whatever it reports while cleaning
        // still reaches the engine.
        sceneManager_->clean();
        sceneManager_->removeFromParent();
        sceneManager_->removeEventListenersOf(this);
    }
    if (hero_) {
        hero_->removeEventListenersOf(this);
        hero_.reset();
    }
    if (camera_) {
        camera_->destroy();
        camera_.reset();
    }
    if (parallaxBG_) {
        parallaxBG_->getForeGround()->removeFromParent();
        parallaxBG_->getBackGround()->removeFromParent();
        // The destroyed backdrop stays in parallaxBG_ until the next start or destroy; its own
        // guard makes a second destroy harmless.
        parallaxBG_->destroy();
    }
    if (physicEngine_) {
        physicEngine_->clean();
    }
    // Reset here because state_ never goes back to STATE_INIT, so resumeGame would not do it for a
    // second run.
    playedTime_ = 0;
}

void GameController::destroy() {
    clean();
    if (sceneManager_) {
        sceneManager_->destroy();
        sceneManager_.reset();
    }
    if (physicEngine_) {
        physicEngine_->destroy();
        physicEngine_.reset();
    }
    if (parallaxBG_) {
        parallaxBG_->destroy();
        parallaxBG_.reset();
    }
    if (timerUpdated) {
        timerUpdated->removeAll();
    }
}

}  // namespace zindo
