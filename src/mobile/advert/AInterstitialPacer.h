#pragma once

#include "platform/core/EventType.h"
#include "platform/core/ListenerKey.h"

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/runtime/TimeSource.h"
#include "platform/services/Advertising.h"

namespace zindo {

// Paces full-screen interstitials between runs: one is fetched ahead of time under the placement tag
// "inter" and shown only when it is in hand and more than the minimum gap has passed since the last one
// closed (or since the application started, at timer 0). Listeners hear AD_CLOSED when a shown
// interstitial has closed.
//
// The edition and the story mode each have their own pacer with its own gap; this base carries the
// common rules. The advertising SDK's notices reach the pacer through onAvailable, onFetchFailed and
// onHidden, which the pacer heeds only while it listens for them.
class AInterstitialPacer : public fw::EventDispatcher {
public:
    static constexpr fw::EventType<void> AD_CLOSED{"InterstitialPacer.adClosed"};
    static inline const std::string TAG = "inter";
    static inline const std::string STATE_WAITING = "adWaiting";
    static inline const std::string STATE_LOADED = "adLoaded";

    // The interstitial calls of the advertising SDK, by placement tag.
    struct Ads {
        std::function<void(const std::string& tag)> fetch;
        std::function<bool(const std::string& tag)> isAvailable;
        // False when the SDK refused to show it.
        std::function<bool(const std::string& tag)> show;
    };
    const std::int32_t MIN_TIME_BETWEEN_AD;

    void setAds(Ads ads) { ads_ = std::move(ads); }
    // Uses the advertising service for the SDK calls and listens to its interstitial notices; the service
    // must stay alive until disconnect() (or the next connect).
    void connect(fw::Advertising& advertising);
    void disconnect();
    // The clock whose timer (milliseconds since application start) the gap is counted on; without one the
    // timer reads 0. The clock must outlive its use here.
    void setTimeSource(const fw::TimeSource* clock) { clock_ = clock; }

    // Asks for an interstitial while none is in hand.
    void loadAd();
    // Shows the interstitial in hand when the gap has passed; true when one is being shown.
    bool tryDisplayAd();
    // The next interstitial may show only once more than delay + the gap has passed from now.
    void delayNextInterstitial(std::int32_t delay);

    // Notices of the advertising SDK, each with its code.
    void onAvailable(const std::string& code);
    void onFetchFailed(const std::string& code);
    void onHidden(const std::string& code);

    const std::string& state() const { return state_; }
    std::int32_t lastAdTime() const { return lastAdTime_; }
    bool listensForFetch() const { return listeningFetch_; }
    bool listensForHide() const { return listeningHide_; }

    // Back to the launch state; the SDK calls and the timer are kept.
    void resetForTests();

protected:
    explicit AInterstitialPacer(std::int32_t minTimeBetweenAd) : MIN_TIME_BETWEEN_AD(minTimeBetweenAd) {}

private:
    std::int32_t now() const;

    Ads ads_;
    fw::Advertising* advertising_ = nullptr;
    fw::ListenerKey token_;
    const fw::TimeSource* clock_ = nullptr;
    std::string state_ = STATE_WAITING;
    std::int32_t lastAdTime_ = 0;
    bool listeningFetch_ = false;  // availability and fetch-failure notices
    bool listeningHide_ = false;
};

}  // namespace zindo
