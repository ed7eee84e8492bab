#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/core/BareCoreServices.h"
#include "game/core/CoreContext.h"
#include "game/core/SoundEngineSoundPlayer.h"
#include "platform/core/AliveToken.h"
#include "platform/core/DelayedCallHandle.h"
#include "platform/ui/Screen.h"

namespace fw {
class Engine;
class Juggler;
class Quad;
class Random;
}  // namespace fw

namespace zindo {
class AssetGameArt;
class GameController;
class LevelInfo;
class PlaceholderGameArt;
}  // namespace zindo

namespace zindo::story {

class GameCompletePopup;
class GameHUD;
class LevelRecap;
class PauseMenu;

// The story level screen: reads the current level's file, shows the recap, plays the level on the game
// core with the HUD, pauses with the pause menu, restarts, and at the end wheel stores the result, shows
// the complete popup and goes on to the next level in place, to the level grid or to a world's closing
// comics. It runs on two clocks besides the core's game time: the display's main clock (fades, the pause
// layer, the popup, the win delay) and its own clock, stopped while paused, on which the recap runs.
class GameScreen : public fw::Screen {
public:
    static constexpr int STATE_INITIALIZING = 0;
    static constexpr int STATE_PLAYING = 1;
    static constexpr int STATE_PAUSED = 2;
    static constexpr int STATE_COMPLETE = 3;
    static constexpr int STATE_RESTARTING = 4;
    static constexpr int STATE_EXITING = 5;
    static constexpr double WIN_DELAY = 1.5;
    static constexpr double DEATH_RESTART_DELAY = 1.0;

    GameScreen();
    ~GameScreen() override;

    // The clock of the screen on show; nullptr when none.
    static fw::Juggler* juggler();

    // Stars of a result: floor(collected / total x 3), 0 for a level without coins.
    static int starsFor(std::int32_t coinsCollected, std::int32_t numCoins);

    // Where the popup's next button leads.
    enum class NextRoute { LevelGrid, EndOfWorld, InPlace };
    // `nextStandard` is the model's next standard level from `current` (equal to it when there is none).
    static NextRoute nextRoute(bool bonusLevel, int current, int nextStandard);
    // After a world's last standard level: whether the closing comics play, and the world to move to.
    static bool showsEndComics(const std::string& comicsName);
    static int worldAfterEndComics(int currentWorld, int numWorlds);

    int state() const { return state_; }
    std::int32_t coinsCollected() const { return coinsCollected_; }
    std::int32_t numCoins() const { return numCoins_; }
    GameController* controller() const { return gameController_.get(); }
    GameHUD* hud() const { return gameHUD_.get(); }
    PauseMenu* pauseMenu() const { return pauseMenu_.get(); }
    LevelRecap* recap() const { return levelRecap_.get(); }
    GameCompletePopup* popup() const { return gameCompletePopup_.get(); }
    bool released() const { return released_; }

    void pauseGameHandler();
    void resumeGameHandler();
    void restartGameHandler();
    void backToLevelMenuHandler();
    void dispose() override;

protected:
    void initialize() override;

private:
    void loadLevel();
    void levelLoadFailed(const std::string& message);
    void startLevel(std::shared_ptr<LevelInfo> level);
    void removeLevelIntroduction();
    void gameCompleteHandler();
    void gameCompleteAction();
    void loadNextLevelHandler();
    void heroDied();
    void playTransitionOut();
    void playTransitionIn();
    void transitionOutComplete();
    void afterInterstitial();
    void listenController(bool on);
    void listenHUD(bool on);
    void destroyParts();
    fw::Juggler& mainClock() const;

    int state_ = STATE_INITIALIZING;
    std::unique_ptr<fw::Juggler> juggler_;
    std::unique_ptr<AssetGameArt> art_;
    std::unique_ptr<PlaceholderGameArt> placeholderArt_;
    std::unique_ptr<SoundEngineSoundPlayer> sound_;
    BareCoreServices services_;
    CoreContext context_;
    std::shared_ptr<GameController> gameController_;
    std::shared_ptr<GameHUD> gameHUD_;
    std::shared_ptr<PauseMenu> pauseMenu_;
    std::shared_ptr<LevelRecap> levelRecap_;
    std::shared_ptr<GameCompletePopup> gameCompletePopup_;
    std::shared_ptr<LevelInfo> currentLevelInfo_;
    std::shared_ptr<fw::Quad> transitionQuad_;
    std::shared_ptr<fw::Quad> pauseQuad_;
    std::shared_ptr<fw::Quad> touchPane_;
    fw::Engine* engine_ = nullptr;
    fw::AliveToken alive_;
    fw::DelayedCallHandle winCall_;
    fw::DelayedCallHandle deathCall_;
    std::int32_t numCoins_ = 0;
    std::int32_t coinsCollected_ = 0;
    bool displayEndComics_ = false;
    bool released_ = false;
    bool heroDead_ = false;
    bool destroyed_ = false;
    bool waitingForModel_ = false;
};

}  // namespace zindo::story
