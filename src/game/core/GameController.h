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
    std::int32_t getPlayedTime() const { return _playedTime; }
    const std::shared_ptr<Player>& getHero() const { return _hero; }
    std::int32_t getState() const { return _state; }
    bool isPhysicActive() const { return _physicActive; }
    bool isPausedForTutorial() const { return _tutorialPause.isActive(); }

    // One frame of the loop, `passedTime` being the frame's real duration (it only adapts the step).
    void gameLoop(double passedTime);
    // What a touch that begins does: ends a tutorial pause, or makes the hero jump.
    void touchBegan();

    const std::shared_ptr<SceneManager>& getSceneManager() const { return _sceneManager; }
    const std::shared_ptr<Camera>& getCamera() const { return _camera; }
    const std::shared_ptr<ParallaxBackground>& getParallaxBackground() const { return _parallaxBG; }
    PhysicEngine* getPhysicEngine() const { return _physicEngine.get(); }
    const AdaptiveFrameRate& frameRate() const { return _frameRate; }
    const TutorialPause& tutorialPause() const { return _tutorialPause; }

    void clean();
    void destroy();

    std::int32_t& GAME_FRAMERATE;
    std::unique_ptr<fw::Signal<>> timerUpdated = std::make_unique<fw::Signal<>>();

private:
    void listenScene();
    void onTutorialAdded(double pauseTime);
    void onHeroDead();

    CoreContext& _context;
    IBackgroundSource& _background;
    AdaptiveFrameRate _frameRate;
    std::shared_ptr<LevelInfo> _currentLevel;
    std::shared_ptr<SceneManager> _sceneManager;
    std::unique_ptr<PhysicEngine> _physicEngine;
    std::shared_ptr<Camera> _camera;
    std::shared_ptr<ParallaxBackground> _parallaxBG;
    std::shared_ptr<Player> _hero;
    bool _physicActive = false;
    bool _jumpOnTouch = false;
    bool _looping = false;
    std::int32_t _state = STATE_INIT;
    std::int32_t _playedTime = 0;
    TutorialPause _tutorialPause;
};

}  // namespace zindo
