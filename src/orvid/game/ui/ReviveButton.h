#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/DelayedCallHandle.h"
#include "platform/core/ListenerKey.h"
#include "platform/display/Sprite.h"

namespace fw {
class Advertising;
class Button;
class Image;
class Juggler;
class NativeDialogs;
class TextField;
struct AdEvent;
struct DialogEvent;
}  // namespace fw

namespace zindo::orvid {

// The revive offer shown after the hero's death: a coin button with the price, at the first death of a
// run also a rewarded-video button, and a gauge that empties over a 3-second countdown on the scene's game
// clock (so it stands still while the run is paused). It reports the player's choice by events and pays,
// revives and moves nothing itself.
//
// The video path: a ready "revive" video is shown (the music fades out while it plays its sound and comes
// back afterwards at the game's music volume); its closing, watched to the end or not, is a video revive
// and holds the next interstitial back. No video: an alert, and a fresh countdown once it is answered. A
// video that never starts is given up after VIDEO_START_TIMEOUT seconds of the real clock.
class ReviveButton : public fw::Sprite {
public:
    static constexpr const char* REVIVE_MONEY_ACTIVATED = "reviveMoneyActivated";
    static constexpr const char* REVIVE_VIDEO_ACTIVATED = "reviveVideoActivated";
    static constexpr const char* COMPLETE = "complete";
    static constexpr int VIDEO_OFF = 0;
    static constexpr int VIDEO_ON = 1;
    static constexpr int DIALOD_ID = 76532;
    static constexpr double BAR_TIME = 3;
    static constexpr double FORCED_BAR_TIME = 999999999999.0;
    static constexpr const char* VIDEO_TAG = "revive";
    // The timed event that runs while the rewarded video is on screen.
    static constexpr const char* VIDEO_EVENT = "rewardedVideoOnScreen";
    static constexpr double MUSIC_VOLUME = 0.3;
    static constexpr std::int32_t INTERSTITIAL_DELAY = 240000;
    static constexpr double VIDEO_START_TIMEOUT = 15;
    static constexpr double PANEL_WIDTH = 300;
    static constexpr double HEIGHT_WITH_VIDEO = 190;
    static constexpr double HEIGHT_WITHOUT_VIDEO = 130;

    struct Services {
        fw::Advertising* ads = nullptr;
        fw::NativeDialogs* dialogs = nullptr;
        // The clock of the countdown, asked at every start (default: the scene's game clock).
        std::function<std::shared_ptr<fw::Juggler>()> gameClock;
        // The real clock of the video watchdog (default: none, no watchdog).
        std::shared_ptr<fw::Juggler> realClock;
    };

    // The services must outlive the button or its destroy().
    explicit ReviveButton(Services services);
    ~ReviveButton() override;

    void setPrice(std::int32_t price);
    // VIDEO_OFF or VIDEO_ON; anything else throws std::invalid_argument.
    void setMode(int state);
    int mode() const { return state_; }
    int getPlacementWidth() const { return static_cast<int>(PANEL_WIDTH); }

    // Stops the countdown and fills the gauge again.
    void clear();
    // A countdown of BAR_TIME seconds on the game clock (FORCED_BAR_TIME with force).
    void startTimer(bool force);
    // Stops the countdown; the gauge keeps its length.
    void pauseTimer();
    // Stops the countdown and the video attempt and unhooks the buttons and the services.
    void destroy();

    bool isCountingDown() const;
    bool isVideoAttemptRunning() const { return videoBusy_; }
    bool isWaitingForDialog() const { return waitingDialog_; }
    // The gauge's remaining fraction (1 full, 0 empty).
    double gaugeRatio() const { return gaugeRatio_; }

    fw::Button* coinButton() const { return moneyBtn_.get(); }
    fw::Button* videoButton() const { return videoBtn_.get(); }
    fw::Image* gauge() const { return jauge_.get(); }
    fw::Image* background() const { return bg_.get(); }
    fw::TextField* priceField() const { return priceTF_.get(); }

private:
    void build();
    void layout();
    void setGauge(double ratio);
    void stopCountdown();
    void moneyPressed();
    void videoPressed();
    void showNotReady();
    void onAdEvent(const fw::AdEvent& event);
    void onDialogEvent(const fw::DialogEvent& event);
    void videoFinished();
    void restoreMusic();
    void unlistenAds();
    void unlistenDialogs();
    void fetchVideo();

    Services services_;
    int state_ = VIDEO_OFF;
    double originalWidth_ = 0;
    double gaugeRatio_ = 1;
    std::string musicTag_;
    bool videoBusy_ = false;
    bool waitingDialog_ = false;
    bool listeningSoundStart_ = false;
    bool destroyed_ = false;
    std::weak_ptr<fw::Juggler> timerClock_;
    fw::DelayedCallHandle watchdog_;
    fw::ListenerKey adsKey_;
    fw::ListenerKey dialogsKey_;
    bool listeningAds_ = false;
    bool listeningDialogs_ = false;

    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<fw::Image> sunshine_;
    std::shared_ptr<fw::Button> videoBtn_;
    std::shared_ptr<fw::Button> moneyBtn_;
    std::shared_ptr<fw::Image> coinIcon_;
    std::shared_ptr<fw::TextField> priceTF_;
    std::shared_ptr<fw::Image> zindo_;
    std::shared_ptr<fw::Image> banner_;
    std::shared_ptr<fw::Image> jauge_;
};

}  // namespace zindo::orvid
