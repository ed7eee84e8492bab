#pragma once

#include <cstdint>
#include <memory>

#include "game/core/AdaptiveFrameRate.h"
#include "game/core/CoreContext.h"
#include "game/core/TutorialPause.h"
#include "platform/core/EventType.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"
#include "utils/optimization/PointPool.h"

namespace zindo {

class Camera;
class IBackgroundSource;
class LevelInfo;
class ParallaxBackground;
class PhysicEngine;
class Player;
class SceneManager;

// Plays one level of the game core: the scene, the physics, the camera and the parallax background of a
// level copy, touch-to-jump, the tutorial pause, the played time and the per-frame loop with its adaptive
// step. Game time advances by the fixed step per rendered frame, never by the frame's real time.
//
// Events: the two below; the scene's bubbling LevelEvent::ASK_REVIVE and the hero's bubbling checkpoint
// events pass through.
class GameController : public fw::Sprite {
public:
    static constexpr std::int32_t STATE_INIT = 0;
    static constexpr std::int32_t STATE_PLAYING = 1;
    static constexpr std::int32_t STATE_PAUSED = 2;
    static constexpr std::int32_t STATE_CLOSING = 3;
    static constexpr std::int32_t STATE_CLEANING = 4;
    static constexpr std::int32_t STATE_COMPLETE = 5;
    static constexpr std::int32_t MIN_FPS = AdaptiveFrameRate::MIN_FPS;
    static constexpr std::int32_t MAX_FPS = AdaptiveFrameRate::MAX_FPS;
    // The hero won.
    static constexpr fw::EventType<void> STATUS_WIN{"statusWin"};
    // The hero took a coin.
    static constexpr fw::EventType<void> COIN_COLLECTED{"coinCollected"};

    // The one point pool of the game core.
    static PointPool& pointPool();

    // `context` and `background` outlive the controller; `stageFrameRate` is the display's nominal rate.
    GameController(CoreContext& context, IBackgroundSource& background, double stageFrameRate);
    ~GameController() override;

    void startLevel(std::shared_ptr<LevelInfo> level);
    void resumeGame();
    void pauseGame();
    void stopListenTouchEvent();
    std::int32_t getPlayedTime() const { return playedTime_; }
    const std::shared_ptr<Player>& getHero() const { return hero_; }
    std::int32_t getState() const { return state_; }
    bool isPhysicActive() const { return physicActive_; }
    bool isPausedForTutorial() const { return tutorialPause_.isActive(); }

    // One frame of the loop, `passedTime` being the frame's real duration (it only adapts the step).
    void gameLoop(double passedTime);
    // What a touch that begins does: ends a tutorial pause, or makes the hero jump.
    void touchBegan();

    const std::shared_ptr<SceneManager>& getSceneManager() const { return sceneManager_; }
    const std::shared_ptr<Camera>& getCamera() const { return camera_; }
    const std::shared_ptr<ParallaxBackground>& getParallaxBackground() const { return parallaxBG_; }
    PhysicEngine* getPhysicEngine() const { return physicEngine_.get(); }
    const AdaptiveFrameRate& frameRate() const { return frameRate_; }
    const TutorialPause& tutorialPause() const { return tutorialPause_; }

    void clean();
    void destroy();

    std::int32_t& GAME_FRAMERATE;
    std::unique_ptr<fw::Signal<>> timerUpdated = std::make_unique<fw::Signal<>>();

private:
    void listenScene();
    void onTutorialAdded(double pauseTime);
    void onHeroDead();

    CoreContext& context_;
    IBackgroundSource& background_;
    AdaptiveFrameRate frameRate_;
    std::shared_ptr<LevelInfo> currentLevel_;
    std::shared_ptr<SceneManager> sceneManager_;
    std::unique_ptr<PhysicEngine> physicEngine_;
    std::shared_ptr<Camera> camera_;
    std::shared_ptr<ParallaxBackground> parallaxBG_;
    std::shared_ptr<Player> hero_;
    bool physicActive_ = false;
    bool jumpOnTouch_ = false;
    bool looping_ = false;
    std::int32_t state_ = STATE_INIT;
    std::int32_t playedTime_ = 0;
    TutorialPause tutorialPause_;
};

}  // namespace zindo
