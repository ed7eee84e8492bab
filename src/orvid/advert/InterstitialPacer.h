#pragma once

#include "mobile/advert/AInterstitialPacer.h"

namespace zindo::orvid {

// The edition's interstitial pacer: a minimum gap of 180 s, and the delay that callers pass after a
// rewarded video.
class InterstitialPacer : public AInterstitialPacer {
public:
    static constexpr std::int32_t MIN_GAP_MS = 180000;
    static constexpr std::int32_t DEFAULT_DELAY_TIME = 240000;

    static InterstitialPacer& getInstance();

private:
    InterstitialPacer() : AInterstitialPacer(MIN_GAP_MS) {}
};

}  // namespace zindo::orvid
