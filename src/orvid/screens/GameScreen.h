#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "display/Screen.h"
#include "game/core/CoreContext.h"

#include "orvid/game/RunOutcome.h"
#include "orvid/game/ui/MileStoneFriend.h"
#include "platform/core/AliveToken.h"
#include "platform/core/DelayedCallHandle.h"
#include "platform/core/EventType.h"

namespace fw {
class DisplayObject;
class Image;
class Juggler;
class Random;
class Sprite;
}  // namespace fw

namespace zindo {
class IGameArt;
class LevelInfo;
class SoundEngineSoundPlayer;
}  // namespace zindo

namespace zindo::orvid {

class CheckPointButton;
class CheckPointWheel;
class DiamondPopup;
class EndGamePopup;
class GameController;
class HUD;
class MagnetPopup;
class PauseMenu;
class ReviveButton;
class UpgradePopup;
class OrvidCoreServices;
class PCPWheel;
class ZindoDataManager;
class ZindoOrvidAchievement;

// The run screen "game": reads the level file once per visit and plays every run on a fresh copy of it
// through the run controller, with the HUD over it, the checkpoint and payable-checkpoint arrivals, the
// offer to buy a payable checkpoint, the shop opened from the HUD, pause and resume, the ninth
// checkpoint's congratulation and the screen's own clock (real time, stopped only while paused).
//
// The outcomes of a run: at a death the revive offer (coins or, at the first death, a video; the shop
// when the gold is short), the end of the run with the end-of-run popup, the restart with its upgrade
// offer, the paced interstitial after the fade-out (given up when it never reports its close), the exit
// to the map and one teardown for every way out, the popup's own "map" included.
class GameScreen : public Screen {
public:
    static constexpr std::int32_t STATE_INITIALIZING = 0;
    static constexpr std::int32_t STATE_PLAYING = 1;
    static constexpr std::int32_t STATE_PAUSED = 2;
    static constexpr std::int32_t STATE_COMPLETE = 3;
    static constexpr std::int32_t STATE_RESTARTING = 4;
    static constexpr std::int32_t STATE_EXITING = 5;
    static constexpr std::array<const char*, 6> statesName{"initializing", "playing",    "paused",
                                                           "complete",     "restarting", "exiting"};
    static constexpr const char* PLAY_GAME = "playGame";
    static constexpr const char* LEVEL_FILE = "levels/orvid.json";
    // What the pause menu slot's panel tells.
    static constexpr fw::EventType<void> RESUME_LEVEL{"resumeLevel"};
    static constexpr fw::EventType<void> RESTART_LEVEL{"restartLevel"};
    static constexpr fw::EventType<void> EXIT_LEVEL{"exitLevel"};
    static constexpr fw::EventType<void> MENU_HIDDEN{"hidden"};
    static constexpr double FADE_TIME = 0.3;
    static constexpr double PAUSE_DIM = 0.4;
    static constexpr double REVIVE_BELOW = 100;
    static constexpr double END_DELAY = 0.5;
    // The timed event that runs while an interstitial is on screen.
    static constexpr const char* INTERSTITIAL_EVENT = "interstitialOnScreen";
    static constexpr double INTERSTITIAL_TIMEOUT = 30;

    GameScreen();
    ~GameScreen() override;

    // The screen's own clock (of the screen shown last; null when none).
    static fw::Juggler* juggler();

    std::int32_t state() const { return state_; }
    GameController* controller() const { return gameController_.get(); }
    HUD* hud() const { return hud_.get(); }
    CheckPointButton* checkPointButton() const { return checkPointButton_.get(); }
    PauseMenu* pauseMenu() const { return pauseMenu_.get(); }
    ReviveButton* reviveButton() const { return reviveButton_.get(); }
    EndGamePopup* endGamePopup() const { return endGamePopup_.get(); }
    // The upgrade offer on screen, if any.
    UpgradePopup* upgradeOffer() const;
    std::int32_t reviveCount() const { return reviveCount_; }
    // A restart waits for its upgrade offer.
    bool isRestartPending() const { return restartPending_; }
    bool isTornDown() const { return tornDown_; }
    fw::DisplayObject* congratulationPanel() const { return congratulation_.get(); }
    fw::Image* pauseQuad() const { return pauseQuad_.get(); }
    bool isOfferShown() const { return offerShown_; }
    bool isShopPausingRun() const { return shopPausedRun_; }
    const std::shared_ptr<LevelInfo>& currentRunLevel() const { return runLevel_; }
    // The friends' records the milestones are built from (none until the social client gives them).
    static std::vector<MileStoneFriend> friendsList();

    // Pause and resume as the back key and the HUD's button ask.
    void pauseLevel();
    void resumeLevel();

    void dispose() override;

protected:
    void initialize() override;

private:
    void buildContext();
    void readLevel();
    void startRun();
    void fadeIn();
    void fadeOut(std::function<void()> then);
    void onFrame(double passedTime);
    void listenController();
    void unlistenController();

    void onCheckPoint(const std::shared_ptr<CheckPointWheel>& wheel);
    void onPayableCheckPoint(const std::shared_ptr<PCPWheel>& wheel);
    void onCheckPointLeft();
    void showOffer(std::int32_t price);
    void withdrawOffer();
    void placeOfferBelow();
    void buyPayableCheckPoint();
    void showCongratulation();
    void removeCongratulation();

    void onDisplayShop();
    void onShopClosed();

    void showPauseMenu();
    void hidePauseMenu();
    void onPauseMenuHidden();

    // Outcomes of a run.
    std::shared_ptr<fw::Juggler> gameClock() const;
    void makeOutcomeWidgets();
    void listenRevive();
    void unlistenRevive();
    void onAskRevive();
    void logRevive(const nlohmann::json& price);
    void slideReviveOut(bool remove);
    void onVideoRevive();
    void onMoneyRevive();
    void reviveOfferBack();
    void onNoRevive();
    void onWin();
    void endRun();
    void restartRun();
    void continueRestart();
    std::shared_ptr<UpgradePopup> upgradePopup(RunOutcome::Upgrade offer);
    void showUpgradeOffer(RunOutcome::Upgrade offer);
    void closeUpgradeOffer(const std::shared_ptr<UpgradePopup>& popup, double rise, double delay);
    void afterFadeOut();
    void onInterstitialClosed();
    void exitLevel();
    void teardown();
    void startPlayGame();
    void stopPlayGame();

    std::shared_ptr<fw::Image> blackLayer() const;

    std::int32_t state_ = STATE_INITIALIZING;
    ZindoDataManager* store_ = nullptr;
    std::unique_ptr<IGameArt> art_;
    std::unique_ptr<SoundEngineSoundPlayer> sound_;
    std::unique_ptr<ZindoOrvidAchievement> ownAchievements_;
    std::unique_ptr<OrvidCoreServices> services_;
    std::unique_ptr<fw::Random> ownRandom_;
    CoreContext context_;
    fw::Juggler* frameJuggler_ = nullptr;
    std::shared_ptr<GameController> gameController_;
    std::shared_ptr<LevelInfo> currentLevelInfo_;
    std::shared_ptr<LevelInfo> runLevel_;
    std::shared_ptr<HUD> hud_;
    std::shared_ptr<CheckPointButton> checkPointButton_;
    std::shared_ptr<PauseMenu> pauseMenu_;
    std::shared_ptr<ReviveButton> reviveButton_;
    std::shared_ptr<EndGamePopup> endGamePopup_;
    std::shared_ptr<DiamondPopup> diamondPopup_;
    std::shared_ptr<MagnetPopup> magnetPopup_;
    std::shared_ptr<UpgradePopup> upgradeWaitsForShop_;
    std::shared_ptr<UpgradePopup> upgradeShown_;
    double upgradeRise_ = 0;
    bool reviveWaitsForShop_ = false;
    bool restartPending_ = false;
    bool runEnding_ = false;
    bool waitingInterstitial_ = false;
    bool tornDown_ = false;
    fw::DelayedCallHandle interstitialTimeout_;
    std::shared_ptr<fw::Image> pauseQuad_;
    std::shared_ptr<fw::Image> transitionQuad_;
    std::shared_ptr<fw::Sprite> congratulation_;
    std::shared_ptr<fw::Juggler> juggler_;
    std::shared_ptr<CheckPointWheel> currentCheckPoint_;
    std::shared_ptr<PCPWheel> currentPCP_;
    std::int32_t reviveCount_ = 0;
    bool offerShown_ = false;
    bool shopPausedRun_ = false;
    bool listeningShop_ = false;
    fw::DelayedCallHandle endCall_;
    fw::DelayedCallHandle hiddenCall_;
    fw::DelayedCallHandle congratulationCall_;
    fw::AliveToken alive_;
};

}  // namespace zindo::orvid
