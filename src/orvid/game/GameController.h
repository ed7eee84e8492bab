#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/core/AdaptiveFrameRate.h"
#include "game/core/CoreContext.h"
#include "game/core/TutorialPause.h"
#include "platform/core/EventType.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

namespace zindo {
class Camera;
class LevelInfo;
class ParallaxBackground;
class PhysicEngine;
class Player;
class SceneManager;
}  // namespace zindo

namespace zindo::orvid {

class ZindoDataManager;

// Plays the runs of the edition's level, one after another, each on a fresh copy of the level model: the
// scene, physics, camera and six-layer background of the core, touch-to-jump, the adaptive fixed step, the
// coins (valued and banked into the player's gold), the distance, the played time (frozen on checkpoints),
// the start on the chosen checkpoint and the revive glide back to the last safe wheel. The scene and the
// physics are built by the first run and reused; camera and background are made per run.
//
// Events: "coinCollected" (the coin's value, an int) and "statusWin", not bubbling; the hero's and the
// scene's bubbling "askRevive", "statusCheckPoint", "statusPayableCheckPoint" and "statusCheckPointLeft"
// pass through.
class GameController : public fw::Sprite {
public:
    static constexpr std::int32_t STATE_INIT = 0;
    static constexpr std::int32_t STATE_PLAYING = 1;
    static constexpr std::int32_t STATE_PAUSED = 2;
    static constexpr std::int32_t STATE_COMPLETE = 3;
    static constexpr std::int32_t MIN_FPS = AdaptiveFrameRate::MIN_FPS;
    static constexpr std::int32_t MAX_FPS = AdaptiveFrameRate::MAX_FPS;
    // The collected coin's value.
    static constexpr fw::EventType<std::int32_t> COIN_COLLECTED{"coinCollected"};
    static constexpr fw::EventType<void> STATUS_WIN{"statusWin"};
    static constexpr std::int32_t DIAMOND_VALUE = 10;
    static constexpr std::int32_t COIN_VALUE = 2;
    // Level units per metre.
    static constexpr std::int32_t UNITS_PER_METRE = 10;
    // How far above the safe wheel's centre a revived hero comes back.
    static constexpr double REVIVE_HEIGHT = 80;

    // `context` outlives the controller (its art draws the background, its random draws the diamonds);
    // `store` is the player's progress.
    GameController(CoreContext& context, ZindoDataManager& store, double stageFrameRate);
    ~GameController() override;

    // The six background layer records, front first.
    static nlohmann::json getBackground();

    // Prepares a run on `level` (a copy the caller keeps alive until `clean`); the loop waits for
    // `resumeGame`.
    void startLevel(std::shared_ptr<LevelInfo> level);
    void resumeGame();
    void pauseGame();
    void stopListenTouchEvent();

    // The number of the checkpoint the hero sits on, -1 elsewhere.
    std::int32_t getCurrentCheckPoint() const;
    // The name of the payable checkpoint the hero sits on, "0_0" elsewhere.
    std::string getCurrentPCP() const;
    // Banks the coins not banked yet into the player's gold (the gold is stored even when nothing is).
    void updateCoinNumber();
    void freezeTime() { freezeTime_ = true; }
    void unfreezeTime() { freezeTime_ = false; }
    bool isTimeFrozen() const { return freezeTime_; }
    // Brings the dead hero back above the last safe wheel, after the camera glided there.
    void revive();

    std::int32_t getPlayedTime() const { return playedTime_; }
    std::int32_t getNumCoinCollected() const { return totalCoinCollected_; }
    std::int32_t getUnbankedCoins() const { return coinCollected_; }
    std::int32_t getZindoStart() const;
    std::int32_t getMaxDistance() const;
    std::int32_t getHeroDistance() const;
    std::int32_t getState() const { return state_; }
    bool isPhysicActive() const { return physicActive_; }
    bool isJumpOnTouch() const { return jumpOnTouch_; }
    bool isPausedForTutorial() const { return tutorialPause_.isActive(); }
    bool isLooping() const { return looping_; }
    // The centre of the wheel a revive glides back to.
    const fw::Point& getLastSafePoint() const { return lastBasicWheelPosition_; }
    const AdaptiveFrameRate& frameRate() const { return frameRate_; }

    const std::shared_ptr<Player>& getHero() const { return hero_; }
    const std::shared_ptr<SceneManager>& getSceneManager() const { return sceneManager_; }
    const std::shared_ptr<Camera>& getCamera() const { return camera_; }
    const std::shared_ptr<ParallaxBackground>& getParallaxBackground() const { return parallaxBG_; }
    const std::shared_ptr<LevelInfo>& getCurrentLevel() const { return currentLevel_; }

    // One frame of the loop; `passedTime` (seconds) only adapts the step.
    void gameLoop(double passedTime);
    // A touch that begins: ends a tutorial pause, or makes the hero jump.
    void touchBegan();

    void clean();
    void destroy();

    std::int32_t& GAME_FRAMERATE;

private:
    void listenScene();
    void listenHero();
    void placeStart();
    void onCoin(bool diamond);
    void onHeroDead();
    void onTutorialAdded(double pauseTime);
    void onReviveGlideEnded();

    CoreContext& context_;
    ZindoDataManager& store_;
    AdaptiveFrameRate frameRate_;
    std::int32_t state_ = STATE_INIT;
    std::shared_ptr<LevelInfo> currentLevel_;
    std::shared_ptr<SceneManager> sceneManager_;
    std::unique_ptr<PhysicEngine> physicEngine_;
    std::shared_ptr<Camera> camera_;
    std::shared_ptr<ParallaxBackground> parallaxBG_;
    std::shared_ptr<Player> hero_;
    bool physicActive_ = false;
    bool freezeTime_ = false;
    bool jumpOnTouch_ = false;
    bool looping_ = false;
    std::int32_t playedTime_ = 0;
    std::int32_t coinCollected_ = 0;
    std::int32_t totalCoinCollected_ = 0;
    fw::Point lastBasicWheelPosition_;
    std::shared_ptr<fw::Point> reviveTarget_ = std::make_shared<fw::Point>();
    double startX_ = 0;
    double maxZindoX_ = 0;
    TutorialPause tutorialPause_;
};

}  // namespace zindo::orvid
