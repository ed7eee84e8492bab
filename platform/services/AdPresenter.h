#pragma once

#include "platform/services/AdPlaceholder.h"

namespace fw {

// Draws the ad placeholder over the game (implemented by the display layer).
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void showAd(const AdPlaceholder& ad) = 0;
    virtual void hideAd() = 0;
};

}  // namespace fw
