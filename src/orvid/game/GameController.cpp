/*
 * Plays runs of a level: it sets up scene, hero, camera and physics, steps them each frame and
 * pays collected coins into the store. startLevel builds a run and resumeGame starts the frame
 * loop, where physics goes first, then camera, scene, clock and background. Scene events keep the
 * physics engine's obstacles current; hero events bring coins, safe wheels, death and the win.
 * After a death, revive glides the camera to the last safe wheel and then puts the hero back.
 * clean ends a run but keeps the scene manager and engine for the next, while destroy releases
 * them too.
 */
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

// Cuts towards zero, so 3.9 metres count as 3 and half a metre behind the start counts as 0.
std::int32_t metres(double units) {
    return static_cast<std::int32_t>(std::trunc(units / GameController::UNITS_PER_METRE));
}

// Reads a table at an upgrade level, using the nearest end for a level outside it: in a table of
// six entries, level 7 reads index 5 and level -1 reads index 0. The table must not be empty.
template <typename Table>
auto atLevel(const Table& table, std::int32_t level) {
    const auto last = static_cast<std::int32_t>(table.size()) - 1;
    return table[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace

GameController::GameController(CoreContext& context, ZindoDataManager& store, double stageFrameRate)
    : GAME_FRAMERATE(frameRate_.gameFrameRate),
      context_(context),
      store_(store),
      frameRate_(std::clamp(fw::toInt32(stageFrameRate), MIN_FPS, MAX_FPS)) {
    setName("gameController");
    // This listener stays for the controller's whole life, across runs. Whether a touch does
    // anything is decided in touchBegan by the pause and the jump flag.
    addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "touch"), [this](fw::Event& event) {
        auto* touchEvent = dynamic_cast<fw::TouchEvent*>(&event);
        if (touchEvent != nullptr && touchEvent->getTouch(this, fw::TouchPhase::Began) != nullptr) {
            touchBegan();
        }
    });
}

// Tears down only if a scene manager or an engine is left, so nothing is repeated after an earlier
// destroy().
GameController::~GameController() {
    if (sceneManager_ || physicEngine_) {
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
    // The sky must stay the last entry of the table, since its two special settings are applied by
    // position.
    list.back()["sticked"] = false;
    list.back()["noBlend"] = true;
    return list;
}

// Builds everything for one run but does not start the frame loop; resumeGame does that. Between
// two runs clean() has to be called, because the camera and background are replaced here without
// detaching the old ones from the display.
void GameController::startLevel(std::shared_ptr<LevelInfo> level) {
    store_.incrementGameCounter();
    totalCoinCollected_ = 0;
    currentLevel_ = std::move(level);
    // Taken before placeStart can move the player, so distances count from the level's own start
    // even when the run begins at a checkpoint.
    startX_ = currentLevel_->getPlayerPosition()->x;
    maxZindoX_ = startX_;

    // The stored values are read at every run: a login during the visit may have replaced the state.
    std::vector<std::int32_t> stored;
    for (const auto& value : store_.getDataState().getProperty(ZindoDataState::CHECK_POINT)) {
        stored.push_back(value.is_number() ? value.get<std::int32_t>() : -1);
    }
    currentLevel_->updateCheckPointInfo(stored);
    currentLevel_->updateDiamandPosition(*context_.random, store_.getDiamondLevel());
    // The radius is a static setting shared by all coins, so it is set anew for each run from the
    // stored level.
    Coin::setMagnetRadius(atLevel(Constants::MAGNET_RADIUS, store_.getMagnetLevel()));
    placeStart();

    if (!sceneManager_) {
        sceneManager_ = std::make_shared<SceneManager>(context_);
    }
    sceneManager_->init(currentLevel_->getLevelPartition(), currentLevel_->getLevelSpace(),
                        currentLevel_->getPartitionSize(), *currentLevel_->getPlayerPosition(),
                        currentLevel_->getObstacleDataList(), currentLevel_->getTutorialList());
    // Listening starts after init, so obstacles made during init are not reported one by one; the
    // engine gets them as a list below. The scene handlers use physicEngine_ without a null test,
    // which is why it has to exist before the scene next sends an event.
    listenScene();
    hero_ = sceneManager_->getHero();
    listenHero();

    camera_ = std::make_shared<Camera>(sceneManager_->getViewRect(), currentLevel_->getLevelSpace());
    camera_->init(hero_);
    if (!physicEngine_) {
        physicEngine_ = std::make_unique<PhysicEngine>();
    }
    physicActive_ = true;
    physicEngine_->init({hero_}, sceneManager_->getObstacleList());

    // Drawing order follows the child order: background at index 0, then the scene, then the
    // foreground on top.
    addChild(sceneManager_);
    parallaxBG_ = std::make_shared<ParallaxBackground>(*context_.art, sceneManager_->getViewRect(),
                                                       currentLevel_->getLevelSpace(), true,
                                                       context_.stageWidth, context_.stageHeight);
    parallaxBG_->init(getBackground());
    addChild(parallaxBG_->getForeGround());
    addChildAt(parallaxBG_->getBackGround(), 0);
    jumpOnTouch_ = true;
}

// Chooses where the run begins. A selected payable checkpoint wins over a numbered one, and number
// 0 without a name means the level's own start. The start position is copied first, before the
// level moves the player.
void GameController::placeStart() {
    const auto& start = *currentLevel_->getPlayerPosition();
    // The safe point of a run that dies before any safe wheel: the wheel it started on, else its start.
    lastBasicWheelPosition_ = start;
    const auto& pcp = store_.getSelectedPCPName();
    if (pcp) {
        // The record is searched here as well because its wheel position is needed as the first
        // safe point; placing the player alone does not supply it.
        for (const auto& record : currentLevel_->getObstacleDataList()) {
            if (record->getType() == PCPWheel::TYPE && record->getData().name == *pcp) {
                currentLevel_->placeZindoOnPCP(*pcp);
                lastBasicWheelPosition_ = {record->getData().x, record->getData().y};
                return;
            }
        }
        // A name the level lacks: the level's start, as the level reports.
        currentLevel_->placeZindoOnPCP(*pcp);
        return;
    }
    const std::int32_t number = store_.getSelectedCheckPointNumber();
    if (number == 0) {
        return;
    }
    const auto& list = currentLevel_->getCheckPointList();
    currentLevel_->placeZindoOnCheckPoint(number);
    // Checkpoint numbers start at 1 and list indexes at 0, so checkpoint 3 is at index 2. The test
    // keeps a number outside the list from being used as an index.
    if (number >= 1 && number <= static_cast<std::int32_t>(list.size())) {
        const auto& record = list[static_cast<std::size_t>(number - 1)];
        lastBasicWheelPosition_ = {record->getData().x, record->getData().y};
        playedTime_ = store_.getCheckPointTime(number);
    }
}

// Connects the scene to the physics engine, so that obstacles and bodies appearing or vanishing as
// the map moves do so in both. The scene manager outlives a run; clean() removes these listeners
// before the next startLevel adds them again.
void GameController::listenScene() {
    const fw::ListenerKey key(this, "scene");
    fw::listen(*sceneManager_, SceneManager::OBSTACLE_ADDED, key,
               [this](const SceneManager::ObstaclePtr& obstacle) { physicEngine_->addObstacle(obstacle); });
    fw::listen(
        *sceneManager_, SceneManager::OBSTACLE_REMOVED, key,
        [this](const SceneManager::ObstaclePtr& obstacle) { physicEngine_->removeObstacle(obstacle); });
    fw::listen(*sceneManager_, SceneManager::PHYSIC_OBJECT_ADDED, key,
               [this](const std::shared_ptr<Player>& body) { physicEngine_->addPhysicsObject(body); });
    fw::listen(
        *sceneManager_, SceneManager::OBSTACLE_DESTROYED, key,
        [this](const SceneManager::ObstaclePtr& obstacle) { physicEngine_->destroyObstacle(obstacle); });
    fw::listen(*sceneManager_, TutorialManager::TUTORIAL_ADDED, key,
               [this](const std::shared_ptr<ATutorial>& tutorial) {
                   if (tutorial) {
                       onTutorialAdded(tutorial->getPauseTime());
                   }
               });
}

void GameController::listenHero() {
    const fw::ListenerKey key(this, "hero");
    fw::listen(*hero_, Player::STATUS_WIN, key, [this] {
        state_ = STATE_COMPLETE;
        // Coins are paid in before STATUS_WIN goes out, so its listeners find the new balance in
        // the store.
        updateCoinNumber();
        fw::dispatch(*this, STATUS_WIN);
    });
    fw::listen(*hero_, Player::STATUS_DEAD, key, [this] { onHeroDead(); });
    fw::listen(*hero_, Player::COIN_COLLECTED, key,
               [this](const std::shared_ptr<Coin>& coin) { onCoin(coin && coin->isDiamond()); });
    // Remembers the last safe wheel the hero reached; this is the point revive() returns to.
    fw::listen(*hero_, Player::SAFE_WHEEL, key, [this](const Player::WheelPtr& wheel) {
        if (wheel) {
            lastBasicWheelPosition_ = wheel->getPosition();
        }
    });
}

// Keeps two sums: coinCollected_ is the part not yet paid into the store, totalCoinCollected_ the
// amount for the whole run.
void GameController::onCoin(bool diamond) {
    const std::int32_t value = diamond ? DIAMOND_VALUE : COIN_VALUE;
    coinCollected_ += value;
    totalCoinCollected_ += value;
    fw::dispatch(*this, COIN_COLLECTED, value);
}

// Setting the sum to zero makes repeated calls harmless to the balance. If 12 are collected before
// a pause and 3 more before a death, the store receives 12 and then 3, while the run total stays
// 15.
void GameController::updateCoinNumber() {
    store_.increaseGold(coinCollected_);
    coinCollected_ = 0;
}

void GameController::resumeGame() {
    if (state_ == STATE_INIT) {
        playedTime_ = 0;
    }
    // The flag keeps a second call, without a pause in between, from adding the frame listener
    // again.
    if (!looping_) {
        looping_ = true;
        addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "loop"),
                         [this](fw::Event& event) { gameLoop(event.dataOr<double>(0.0)); });
    }
    state_ = STATE_PLAYING;
}

// Stops the whole frame loop, so the camera and the game clock stand still along with the physics.
// Coins collected so far are paid in at once.
void GameController::pauseGame() {
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "loop"));
    looping_ = false;
    updateCoinNumber();
    state_ = STATE_PAUSED;
}

// Switches off jumping only; a touch can still end a tutorial pause.
void GameController::stopListenTouchEvent() {
    jumpOnTouch_ = false;
}

// Answers a number only while the hero is stuck to a checkpoint wheel. In the air, on another kind
// of wheel or without a hero the answer is -1.
std::int32_t GameController::getCurrentCheckPoint() const {
    if (!hero_ || hero_->getState() != StickablePhysicObject::STATE_STICKED) {
        return -1;
    }
    const auto wheel = std::dynamic_pointer_cast<CheckPointWheel>(hero_->getStickedObstacle());
    return wheel ? wheel->getCheckPointNumber() : -1;
}

// Works like getCurrentCheckPoint for payable checkpoints, with "0_0" standing for none.
std::string GameController::getCurrentPCP() const {
    if (!hero_ || hero_->getState() != StickablePhysicObject::STATE_STICKED) {
        return "0_0";
    }
    const auto wheel = std::dynamic_pointer_cast<PCPWheel>(hero_->getStickedObstacle());
    return wheel ? wheel->getPCPName() : "0_0";
}

std::int32_t GameController::getZindoStart() const {
    return static_cast<std::int32_t>(std::trunc(startX_));
}

// Read this before clean(), which sets maxZindoX_ to 0 but leaves startX_ as it was.
std::int32_t GameController::getMaxDistance() const {
    return metres(maxZindoX_ - startX_);
}

std::int32_t GameController::getHeroDistance() const {
    return hero_ ? metres(hero_->getPosition().x - startX_) : 0;
}

// One frame of the game. The camera follows the position physics has just produced, and its offset
// then moves both the map and the background, so the order of these steps matters.
void GameController::gameLoop(double passedTime) {
    if (!sceneManager_ || !camera_) {
        return;
    }
    frameRate_.record(passedTime);
    // One step length serves physics, map and clock alike. It comes from GAME_FRAMERATE and not
    // directly from passedTime.
    const double dt = 1.0 / GAME_FRAMERATE;
    if (physicActive_) {
        physicEngine_->ticks(dt);
        if (state_ == STATE_PLAYING && !freezeTime_) {
            playedTime_ = fw::toInt32(playedTime_ + dt * 1000);
        }
    }
    // A hero's event inside the step may have ended the run (the run screen cleaning it).
    if (!sceneManager_ || !camera_) {
        return;
    }
    const fw::Point offset = camera_->update();
    sceneManager_->moveMap(offset, dt);
    // The clock advances even while physics is halted. A tutorial pause is started on this same
    // clock.
    if (const auto clock = sceneManager_->gameJuggler()) {
        clock->advanceTime(dt);
    }
    // Only ever grows during a run, so moving back, or being revived further back, does not
    // shorten the best distance.
    if (hero_ && hero_->getPosition().x > maxZindoX_) {
        maxZindoX_ = hero_->getPosition().x;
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

// Halts physics and jumping for a tutorial that asks for a pause; a time of 0 or less asks for
// none. The callback given to the pause turns them on again.
void GameController::onTutorialAdded(double pauseTime) {
    if (pauseTime <= 0 || !sceneManager_) {
        return;
    }
    physicActive_ = false;
    // The earlier setting is remembered instead of assuming true: if jumping was already off, the
    // end of the pause must not turn it on.
    const bool jumpWasOn = jumpOnTouch_;
    jumpOnTouch_ = false;
    int index = 0;
    if (parallaxBG_) {
        // The place directly above the background and below the scene: with the background at 0
        // this gives 1.
        index = getChildIndex(parallaxBG_->getBackGround().get()) + 1;
    }
    tutorialPause_.start(pauseTime, sceneManager_->gameJuggler(), *this, index, context_.stageWidth,
                         context_.stageHeight, [this, jumpWasOn]() {
                             physicActive_ = true;
                             jumpOnTouch_ = jumpWasOn;
                         });
}

// Takes the dead hero out of the physics but keeps the object, since revive() puts the same one
// back. Coins are paid in here, so a revived run starts collecting from zero again.
void GameController::onHeroDead() {
    if (physicEngine_ && hero_) {
        physicEngine_->removePhysicsObject(hero_);
    }
    if (camera_) {
        camera_->stop();
    }
    updateCoinNumber();
    if (sceneManager_) {
        sceneManager_->handleHeroDeath();
    }
}

// Begins the return after a death; the hero comes back only in onReviveGlideEnded. The frame loop
// must be running meanwhile, because gameLoop is what updates the camera.
void GameController::revive() {
    if (!hero_ || !camera_) {
        return;
    }
    hero_->setVisible(false);
    physicActive_ = false;
    *reviveTarget_ = lastBasicWheelPosition_;
    // An earlier listener is removed and the new one set before the glide starts, so that its end
    // is handled once and not missed.
    fw::unlisten(*camera_, Camera::COMPLETE, fw::ListenerKey(this, "revive"));
    fw::listen(*camera_, Camera::COMPLETE, fw::ListenerKey(this, "revive"), [this] { onReviveGlideEnded(); });
    camera_->gotoPosition(reviveTarget_);
    camera_->resume();
}

// Finishes what revive() began. The listener goes first, so later camera movements that complete
// do not revive the hero again.
void GameController::onReviveGlideEnded() {
    if (camera_) {
        fw::unlisten(*camera_, Camera::COMPLETE, fw::ListenerKey(this, "revive"));
    }
    if (!hero_ || !sceneManager_ || !physicEngine_) {
        return;
    }
    physicActive_ = true;
    // Always the same height above the wheel: the remembered centre itself does not move.
    const fw::Point place{lastBasicWheelPosition_.x, lastBasicWheelPosition_.y - REVIVE_HEIGHT};
    // Destroyed obstacles return before the hero rejoins the physics, so the world is whole when
    // he does.
    sceneManager_->recreateDestroyedObstacle();
    // A tween left on the hero would keep changing him after he has been placed.
    if (const auto clock = sceneManager_->gameJuggler()) {
        clock->removeTweens(hero_);
    }
    hero_->getPosition().x = place.x;
    hero_->getPosition().y = place.y;
    // onHeroDead removed the hero from the engine; he is added back only once his new position is
    // set.
    physicEngine_->addPhysicsObject(hero_);
    hero_->revive();
    hero_->setVisible(true);
    sceneManager_->replaceHeroRevive();
}

// Ends the run and takes its objects off the display. The scene manager and the engine are only
// emptied, because startLevel uses them again.
void GameController::clean() {
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "loop"));
    looping_ = false;
    jumpOnTouch_ = false;
    // The pause was started on the scene's clock, so it is cancelled before the scene is cleaned.
    tutorialPause_.cancel();
    if (sceneManager_) {
        sceneManager_->clean();
        sceneManager_->removeFromParent();
        sceneManager_->removeEventListenersOf(this);
    }
    if (hero_) {
        // Listeners are removed before the pointer is dropped: others may still hold the hero, and
        // his events must no longer reach this controller.
        hero_->removeEventListenersOf(this);
        hero_.reset();
    }
    if (camera_) {
        camera_->removeEventListenersOf(this);
        camera_->destroy();
        camera_.reset();
    }
    if (parallaxBG_) {
        parallaxBG_->getForeGround()->removeFromParent();
        parallaxBG_->getBackGround()->removeFromParent();
        parallaxBG_->destroy();
        parallaxBG_.reset();
    }
    if (physicEngine_) {
        physicEngine_->clean();
    }
    playedTime_ = 0;
    maxZindoX_ = 0;
}

// Goes through clean() first, so that listeners and display links are gone before the two lasting
// objects are destroyed. A later startLevel would create both anew.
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
}

}  // namespace zindo::orvid
