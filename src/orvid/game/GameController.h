#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/AdaptiveFrameRate.h"
#include "game/core/CoreContext.h"
#include "game/core/TutorialPause.h"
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
    static constexpr const char* COIN_COLLECTED = "coinCollected";
    static constexpr const char* STATUS_WIN = "statusWin";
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
    void freezeTime() { _freezeTime = true; }
    void unfreezeTime() { _freezeTime = false; }
    bool isTimeFrozen() const { return _freezeTime; }
    // Brings the dead hero back above the last safe wheel, after the camera glided there.
    void revive();

    std::int32_t getPlayedTime() const { return _playedTime; }
    std::int32_t getNumCoinCollected() const { return _totalCoinCollected; }
    std::int32_t getUnbankedCoins() const { return _coinCollected; }
    std::int32_t getZindoStart() const;
    std::int32_t getMaxDistance() const;
    std::int32_t getHeroDistance() const;
    std::int32_t getState() const { return _state; }
    bool isPhysicActive() const { return _physicActive; }
    bool isJumpOnTouch() const { return _jumpOnTouch; }
    bool isPausedForTutorial() const { return _tutorialPause.isActive(); }
    bool isLooping() const { return _looping; }
    // The centre of the wheel a revive glides back to.
    const fw::Point& getLastSafePoint() const { return _lastBasicWheelPosition; }
    const AdaptiveFrameRate& frameRate() const { return _frameRate; }

    const std::shared_ptr<Player>& getHero() const { return _hero; }
    const std::shared_ptr<SceneManager>& getSceneManager() const { return _sceneManager; }
    const std::shared_ptr<Camera>& getCamera() const { return _camera; }
    const std::shared_ptr<ParallaxBackground>& getParallaxBackground() const { return _parallaxBG; }
    const std::shared_ptr<LevelInfo>& getCurrentLevel() const { return _currentLevel; }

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

    CoreContext& _context;
    ZindoDataManager& _store;
    AdaptiveFrameRate _frameRate;
    std::int32_t _state = STATE_INIT;
    std::shared_ptr<LevelInfo> _currentLevel;
    std::shared_ptr<SceneManager> _sceneManager;
    std::unique_ptr<PhysicEngine> _physicEngine;
    std::shared_ptr<Camera> _camera;
    std::shared_ptr<ParallaxBackground> _parallaxBG;
    std::shared_ptr<Player> _hero;
    bool _physicActive = false;
    bool _freezeTime = false;
    bool _jumpOnTouch = false;
    bool _looping = false;
    std::int32_t _playedTime = 0;
    std::int32_t _coinCollected = 0;
    std::int32_t _totalCoinCollected = 0;
    fw::Point _lastBasicWheelPosition;
    std::shared_ptr<fw::Point> _reviveTarget = std::make_shared<fw::Point>();
    double _startX = 0;
    double _maxZindoX = 0;
    TutorialPause _tutorialPause;
};

}  // namespace zindo::orvid
