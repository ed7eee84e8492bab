#pragma once

#include "mobile/advert/AInterstitialPacer.h"

namespace zindo {

// The story mode's interstitial pacer: a minimum gap of 70 s.
class InterstitialPacer : public AInterstitialPacer {
public:
    static constexpr std::int32_t MIN_GAP_MS = 70000;

    static InterstitialPacer& getInstance();

private:
    InterstitialPacer() : AInterstitialPacer(MIN_GAP_MS) {}
};

}  // namespace zindo
