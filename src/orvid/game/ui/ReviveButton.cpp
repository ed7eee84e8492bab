/*
 * Shows a timed offer to go on after a death and turns its outcome into one event: coin press,
 * finished video or run-out countdown. build() makes the parts once and layout() places them for
 * the current mode. startTimer() runs the gauge as a tween on the game clock, and a press on
 * either button stops it first. A video press then passes through onAdEvent() and ends in
 * videoFinished() or in showNotReady(), which leads back to a fresh countdown. videoBusy_ is true
 * from the press to the end of the attempt, so ad events that come later are ignored.
 */
#include "orvid/game/ui/ReviveButton.h"

#include <stdexcept>

#include "Constants.h"
#include "debug/Debug.h"
#include "game/core/SceneManager.h"
#include "orvid/advert/InterstitialPacer.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "platform/services/Advertising.h"
#include "platform/services/NativeDialogs.h"
#include "platform/ui/Button.h"
#include "sound/SoundEngine.h"
#include "utils/FM.h"
#include "utils/Trad.h"
#include "utils/logger/TimedEvent.h"

namespace zindo::orvid {

namespace {

constexpr double kHeroStickOut = 42;
constexpr double kButtonWidth = 250;
constexpr double kVideoButtonHeight = 56;
constexpr double kMoneyButtonHeight = 76;

}  // namespace

// Only gameClock gets a fallback. The ads, dialogs and realClock members may stay null, and the
// code that uses them checks for that.
ReviveButton::ReviveButton(Services services) : services_(std::move(services)) {
    if (!services_.gameClock) {
        services_.gameClock = [] { return SceneManager::juggler(); };
    }
    setName("reviveButton");
    build();
}

// The ad and dialog listeners hold a bare this, so they must leave the services before the members
// go. After destroy() these calls find nothing left to do.
ReviveButton::~ReviveButton() {
    watchdog_.cancel();
    unlistenAds();
    unlistenDialogs();
}

void ReviveButton::build() {
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);

    bg_ = ShopArt::image("bg_popup");
    addChild(bg_);
    sunshine_ = ShopArt::image("bg_sunshine");
    sunshine_->setTouchable(false);
    addChild(sunshine_);

    // Built in both modes but not added as a child here; layout() puts it in or takes it out, so a
    // mode change needs no new button.
    videoBtn_ = std::make_shared<fw::Button>(ShopArt::texture("btn_dark_green"),
                                             Trad::instance().trans("SAVE_ME_VIDEO"));
    videoBtn_->setName("btn_dark_green");
    videoBtn_->setSize(kButtonWidth, kVideoButtonHeight);
    videoBtn_->setFontName(font);
    videoBtn_->setFontSize(20);
    videoBtn_->setFontColor(0xFFFFFF);
    // The box runs from x 52 to 240 (52 + 250 - 62), which keeps the text clear of the left part
    // of the button and 10 points off its right edge.
    videoBtn_->setLabelBox(fw::Rectangle(52, 6, kButtonWidth - 62, kVideoButtonHeight - 14));
    videoBtn_->labelField().setAutoScale(true);
    videoBtn_->setX((PANEL_WIDTH - kButtonWidth) / 2);

    moneyBtn_ =
        std::make_shared<fw::Button>(ShopArt::texture("btn_light_green"), Trad::instance().trans("SAVE_ME"));
    moneyBtn_->setName("btn_light_green");
    moneyBtn_->setSize(kButtonWidth, kMoneyButtonHeight);
    moneyBtn_->setFontName(font);
    moneyBtn_->setFontSize(28);
    moneyBtn_->setFontColor(0xFFFFFF);
    // The coin button is shared out from left to right: label from 14 to 144, coin at 152, price
    // from 180 to 250, the button's full width. Widening one of them means moving the others.
    moneyBtn_->setLabelBox(fw::Rectangle(14, 8, 130, kMoneyButtonHeight - 22));
    moneyBtn_->labelField().setAutoScale(true);
    moneyBtn_->setX((PANEL_WIDTH - kButtonWidth) / 2);
    coinIcon_ = ShopArt::image("icon_coin");
    coinIcon_->setX(152);
    // Centred in the upper 70 of the button's 76 points: an icon 30 high would get y = (76 - 6 -
    // 30) / 2 = 20.
    coinIcon_->setY((kMoneyButtonHeight - 6 - coinIcon_->height()) / 2);
    coinIcon_->setTouchable(false);
    moneyBtn_->addChild(coinIcon_);
    priceTF_ = std::make_shared<fw::TextField>(70, kMoneyButtonHeight - 22, "0", font, 28, 0xFFFFFF);
    priceTF_->setName("revivePrice");
    priceTF_->setHAlign(fw::TextField::HAlign::Left);
    priceTF_->setVAlign(fw::TextField::VAlign::Center);
    priceTF_->setAutoScale(true);
    priceTF_->setTouchable(false);
    priceTF_->setX(180);
    priceTF_->setY(8);
    moneyBtn_->addChild(priceTF_);
    addChild(moneyBtn_);

    zindo_ = ShopArt::image("zindo_happy");
    zindo_->setX(-20);
    zindo_->setY(-kHeroStickOut);
    zindo_->setTouchable(false);
    addChild(zindo_);

    banner_ = ShopArt::image("timer_banner");
    banner_->setX((PANEL_WIDTH - banner_->width()) / 2);
    // The banner straddles the panel's top edge: one 40 high would start at y = -26, with 26
    // points above the edge and 14 below it.
    banner_->setY(-banner_->height() / 2 - 6);
    banner_->setTouchable(false);
    addChild(banner_);
    jauge_ = ShopArt::image("timer_jauge");
    // The full width has to be read before setGauge() first scales the image, because width()
    // follows the scale. The gauge is centred with it once, and its left edge then stays put while
    // it shrinks.
    originalWidth_ = jauge_->width();
    jauge_->setX(banner_->x() + (banner_->width() - originalWidth_) / 2);
    jauge_->setY(banner_->y() + (banner_->height() - jauge_->height()) / 2);
    jauge_->setTouchable(false);
    addChild(jauge_);

    moneyBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "money"),
                                [this](fw::Event&) { moneyPressed(); });
    videoBtn_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "video"),
                                [this](fw::Event&) { videoPressed(); });
    layout();
}

// Needs the coin button to be a child already, since the video button is inserted relative to it;
// build() therefore calls this last.
void ReviveButton::layout() {
    const bool video = state_ == VIDEO_ON;
    const double height = video ? HEIGHT_WITH_VIDEO : HEIGHT_WITHOUT_VIDEO;
    bg_->setWidth(PANEL_WIDTH);
    bg_->setHeight(height);
    sunshine_->setWidth(PANEL_WIDTH);
    sunshine_->setHeight(height);
    if (video) {
        videoBtn_->setY(30);
        // Inserted just beneath the coin button in the child order, so the hero, the banner and
        // the gauge stay in front of it. A plain addChild() would put it on top of them.
        addChildAt(videoBtn_, getChildIndex(moneyBtn_.get()));
        moneyBtn_->setY(30 + kVideoButtonHeight + 6);
    } else {
        // In the first layout the video button has never been added, so its parent is checked
        // before removal.
        if (videoBtn_->parent() == this) {
            removeChild(videoBtn_.get());
        }
        moneyBtn_->setY(26);
    }
}

void ReviveButton::setPrice(std::int32_t price) {
    priceTF_->setText(std::to_string(price));
}

// The value is checked before anything changes, so a throw leaves mode and layout as they were. A
// running countdown is not touched by a mode change.
void ReviveButton::setMode(int state) {
    if (state != VIDEO_OFF && state != VIDEO_ON) {
        throw std::invalid_argument("Use a valid state for the revive button VIDEO_OFF or VIDEO_ON");
    }
    if (state == state_) {
        return;
    }
    state_ = state;
    layout();
}

// Clamps first, so a ratio of 1.2 counts as 1. Scale and texture window must get the same value:
// at 0.25 the image is a quarter as wide and shows the left quarter of its texture.
void ReviveButton::setGauge(double ratio) {
    gaugeRatio_ = ratio < 0 ? 0 : (ratio > 1 ? 1 : ratio);
    // Cut from the right, not squeezed: the picture shows the same fraction of its texture.
    jauge_->setScaleX(gaugeRatio_);
    jauge_->setTexCoordWindow(fw::Rectangle(0, 0, gaugeRatio_, 1));
}

// Asks the clock the countdown was started on, not the one gameClock would return now, which may
// belong to another scene.
bool ReviveButton::isCountingDown() const {
    auto clock = timerClock_.lock();
    return clock && clock->containsTweens(static_cast<const fw::DisplayObject*>(this));
}

void ReviveButton::stopCountdown() {
    if (auto clock = timerClock_.lock()) {
        clock->removeTweens(static_cast<const fw::DisplayObject*>(this));
    }
    timerClock_.reset();
}

void ReviveButton::clear() {
    stopCountdown();
    setGauge(1);
}

// Any earlier countdown is removed first, so two tweens never pull on the gauge. With force the
// duration is so long that the gauge practically stands still.
void ReviveButton::startTimer(bool force) {
    if (destroyed_) {
        return;
    }
    stopCountdown();
    auto clock = services_.gameClock ? services_.gameClock() : nullptr;
    if (!clock) {
        Debug::log("[ReviveButton] no game clock: the countdown cannot run");
        return;
    }
    auto tween = fw::Tween::create(sharedFromThis(), force ? FORCED_BAR_TIME : BAR_TIME);
    // The callbacks use this only after the weak pointer shows that the button still exists.
    std::weak_ptr<fw::DisplayObject> weak = sharedFromThis();
    tween->onUpdate([this, weak](double progress) {
        if (!weak.expired()) {
            // Progress grows from 0 to 1, so 0.25 leaves the gauge at 0.75.
            setGauge(1 - progress);
        }
    });
    tween->onComplete([this, weak] {
        if (weak.expired()) {
            return;
        }
        // Forgotten before the event goes out, so a listener already sees isCountingDown() as
        // false and may call startTimer() itself.
        timerClock_.reset();
        dispatchEventWith(COMPLETE);
    });
    clock->add(tween);
    timerClock_ = clock;
}

void ReviveButton::pauseTimer() {
    stopCountdown();
}

// The countdown stops before the event, so COMPLETE cannot follow while the payment is handled. It
// is not restarted here; that is left to the listener.
void ReviveButton::moneyPressed() {
    stopCountdown();
    dispatchEventWith(REVIVE_MONEY_ACTIVATED);
}

void ReviveButton::fetchVideo() {
    if (services_.ads) {
        services_.ads->fetchRewardedVideo(VIDEO_TAG);
    }
}

// Ignored while an attempt is under way. Without a ready video the attempt ends at once in
// showNotReady().
void ReviveButton::videoPressed() {
    if (videoBusy_ || destroyed_) {
        return;
    }
    videoBusy_ = true;
    stopCountdown();
    auto* ads = services_.ads;
    if (!ads || !ads->isRewardedVideoAvailable(VIDEO_TAG)) {
        showNotReady();
        return;
    }
    // Registered before the video is asked for, so even an event raised during that call is heard.
    if (!listeningAds_) {
        listeningAds_ = true;
        adsKey_ = ads->events.add([this](const fw::AdEvent& event) { onAdEvent(event); });
    }
    listeningSoundStart_ = true;
    // On refusal neither the timed event nor the watchdog has started, so only the listener has to
    // be undone.
    if (!ads->showRewardedVideo(VIDEO_TAG)) {
        unlistenAds();
        showNotReady();
        return;
    }
    TimedEvent::start(VIDEO_EVENT, {{"position", "reviveBtn"}});
    if (services_.realClock) {
        std::weak_ptr<fw::DisplayObject> weak = sharedFromThis();
        watchdog_ = services_.realClock->delayedCall(
            [this, weak] {
                if (weak.expired() || !videoBusy_) {
                    return;
                }
                Debug::log("[ReviveButton] the revive video never started: given up");
                TimedEvent::stopIfRunning(VIDEO_EVENT);
                // Stop listening first, so that a late event of the abandoned video cannot reach
                // the button.
                unlistenAds();
                restoreMusic();
                showNotReady();
            },
            VIDEO_START_TIMEOUT);
    }
}

// Common end of every failed attempt. It frees the button for another press and requests a new
// video before it deals with the player; the countdown is expected to be stopped already.
void ReviveButton::showNotReady() {
    videoBusy_ = false;
    fetchVideo();
    auto* dialogs = services_.dialogs;
    if (!dialogs || !dialogs->isSupported()) {
        // Nobody could answer an alert: the offer goes on at once.
        Debug::log("[ReviveButton] no video and no alert: the countdown starts again");
        startTimer(false);
        return;
    }
    if (!listeningDialogs_) {
        listeningDialogs_ = true;
        dialogsKey_ = dialogs->events.add([this](const fw::DialogEvent& event) { onDialogEvent(event); });
    }
    // Set before the alert is opened, so an answer that arrives during the call is still accepted.
    waitingDialog_ = true;
    dialogs->showAlert({DIALOD_ID,
                        fw::utf8ToUpper(Trad::instance().trans("LOAD_AD_FAILED")),
                        Trad::instance().trans("LOAD_AD_FAILED_CHECK_AND_RETRY"),
                        {Trad::instance().trans("OK")}});
}

// Alerts with another id are ignored, and so is a second answer to this one.
void ReviveButton::onDialogEvent(const fw::DialogEvent& event) {
    if (event.id != DIALOD_ID || !waitingDialog_) {
        return;
    }
    // Closed with its button or cancelled with the back key: the offer goes on either way.
    waitingDialog_ = false;
    unlistenDialogs();
    fetchVideo();
    startTimer(false);
}

void ReviveButton::onAdEvent(const fw::AdEvent& event) {
    if (event.tag != VIDEO_TAG || !videoBusy_) {
        return;
    }
    if (event.type == fw::AdEvent::kRewardedVideoShown) {
        // Once the video is on screen the start timeout no longer applies, however long it plays.
        watchdog_.cancel();
    } else if (event.type == fw::AdEvent::kAudioStarted) {
        // Only the first sound start counts; a later one could overwrite the remembered music tag
        // after the music was stopped.
        if (listeningSoundStart_) {
            listeningSoundStart_ = false;
            musicTag_ = SoundEngine::instance().getMusicTag();
            SoundEngine::instance().stopMusic(0.3);
        }
    } else if (event.type == fw::AdEvent::kAudioFinished) {
        restoreMusic();
    } else if (event.type == fw::AdEvent::kRewardedVideoFailed) {
        watchdog_.cancel();
        TimedEvent::stopIfRunning(VIDEO_EVENT);
        unlistenAds();
        restoreMusic();
        showNotReady();
    } else if (event.type == fw::AdEvent::kRewardedVideoClosed) {
        videoFinished();
    }
}

// All cleanup comes before the event, so a listener finds the button idle and may destroy it: no
// member is used after the dispatch. The countdown stays stopped.
void ReviveButton::videoFinished() {
    watchdog_.cancel();
    TimedEvent::stop(VIDEO_EVENT);
    videoBusy_ = false;
    fetchVideo();
    unlistenAds();
    restoreMusic();
    InterstitialPacer::getInstance().delayNextInterstitial(INTERSTITIAL_DELAY);
    dispatchEventWith(REVIVE_VIDEO_ACTIVATED);
}

// An empty tag means there is no music to bring back. Clearing it makes repeated calls harmless:
// when the sound ends and the video then closes, the music is restarted once.
void ReviveButton::restoreMusic() {
    listeningSoundStart_ = false;
    if (!musicTag_.empty()) {
        // Back at the volume the run screen plays its music at.
        SoundEngine::instance().playMusic(musicTag_, MUSIC_VOLUME);
        musicTag_.clear();
    }
}

void ReviveButton::unlistenAds() {
    if (listeningAds_ && services_.ads) {
        services_.ads->events.remove(adsKey_);
    }
    listeningAds_ = false;
}

void ReviveButton::unlistenDialogs() {
    if (listeningDialogs_ && services_.dialogs) {
        services_.dialogs->events.remove(dialogsKey_);
    }
    listeningDialogs_ = false;
}

// The flag is set first and for good, which keeps startTimer() and videoPressed() from doing
// anything later. An open video attempt is wound up without an event; the music comes back if it
// had been stopped.
void ReviveButton::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    stopCountdown();
    watchdog_.cancel();
    if (videoBusy_) {
        TimedEvent::stopIfRunning(VIDEO_EVENT);
        restoreMusic();
    }
    videoBusy_ = false;
    waitingDialog_ = false;
    unlistenAds();
    unlistenDialogs();
    moneyBtn_->removeEventListenersOf(this);
    videoBtn_->removeEventListenersOf(this);
}

}  // namespace zindo::orvid
