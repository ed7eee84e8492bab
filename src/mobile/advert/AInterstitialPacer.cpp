/*
 * Moves between waiting and loaded: loadAd() asks for an interstitial, onAvailable() marks it in
 * hand, and tryDisplayAd() spends it and returns to waiting. onHidden() then restarts the gap and
 * tells the listeners. The caller has to call loadAd() again for the next one.
 */
#include "mobile/advert/AInterstitialPacer.h"

#include "platform/core/Int32.h"

namespace zindo {

std::int32_t AInterstitialPacer::now() const {
    return clock_ ? fw::toInt32(static_cast<double>(clock_->timerMs())) : 0;
}

void AInterstitialPacer::loadAd() {
    if (state_ != STATE_WAITING) {
        return;
    }
    // Set before the fetch, so a notice sent during the call is still heard.
    listeningFetch_ = true;
    if (ads_.fetch) {
        ads_.fetch(TAG);
    }
}

void AInterstitialPacer::onAvailable(const std::string& code) {
    if (!listeningFetch_ || code != TAG) {
        return;
    }
    listeningFetch_ = false;
    state_ = STATE_LOADED;
}

void AInterstitialPacer::onFetchFailed(const std::string& code) {
    // Failures are matched on "default", not on TAG; another code leaves the pacer listening.
    if (!listeningFetch_ || code != "default") {
        return;
    }
    listeningFetch_ = false;
    state_ = STATE_WAITING;
}

bool AInterstitialPacer::tryDisplayAd() {
    // Subtracted in 64 bits so that the difference cannot overflow. The gap must be exceeded: with
    // 70000, an elapsed 70000 still refuses and 70001 passes.
    const std::int64_t elapsed = static_cast<std::int64_t>(now()) - lastAdTime_;
    if (state_ != STATE_LOADED || elapsed <= MIN_TIME_BETWEEN_AD) {
        return false;
    }
    // The interstitial in hand counts as used, whatever follows.
    state_ = STATE_WAITING;
    if (!ads_.isAvailable || !ads_.isAvailable(TAG)) {
        return false;
    }
    // Raised before show, so a close reported during that call is not missed.
    listeningHide_ = true;
    if (!ads_.show || !ads_.show(TAG)) {
        // Refused by the SDK: no close will follow, so nobody may wait for one.
        listeningHide_ = false;
        return false;
    }
    return true;
}

void AInterstitialPacer::onHidden(const std::string& code) {
    if (!listeningHide_ || code != TAG) {
        return;
    }
    listeningHide_ = false;
    lastAdTime_ = now();
    fw::dispatch(*this, AD_CLOSED);
}

void AInterstitialPacer::delayNextInterstitial(std::int32_t delay) {
    // Puts the last time in the future. At timer 100000, a delay of 30000 stores 130000, so a gap
    // of 70000 allows the next one after 200000.
    lastAdTime_ = fw::toInt32(static_cast<double>(now()) + static_cast<double>(delay));
}

void AInterstitialPacer::connect(fw::Advertising& advertising) {
    // Drops the earlier subscription first, or its token would be overwritten and could no longer
    // be removed.
    disconnect();
    advertising_ = &advertising;
    token_ = advertising.events.add([this](const fw::AdEvent& event) {
        if (event.type == fw::AdEvent::kInterstitialAvailable) {
            onAvailable(event.code);
        } else if (event.type == fw::AdEvent::kInterstitialFailed) {
            onFetchFailed(event.code);
        } else if (event.type == fw::AdEvent::kInterstitialHidden) {
            onHidden(event.code);
        }
    });
    ads_.fetch = [&advertising](const std::string& tag) { advertising.fetchInterstitial(tag); };
    ads_.isAvailable = [&advertising](const std::string& tag) {
        return advertising.isInterstitialAvailable(tag);
    };
    ads_.show = [&advertising](const std::string& tag) { return advertising.showInterstitial(tag); };
}

void AInterstitialPacer::disconnect() {
    // Calls given through setAds() without a connection are left in place.
    if (advertising_ != nullptr) {
        advertising_->events.remove(token_);
        advertising_ = nullptr;
        token_ = {};
        ads_ = {};
    }
}

void AInterstitialPacer::resetForTests() {
    state_ = STATE_WAITING;
    lastAdTime_ = 0;
    listeningFetch_ = false;
    listeningHide_ = false;
    removeEventListeners();
}

}  // namespace zindo
