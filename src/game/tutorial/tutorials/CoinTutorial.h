#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "coinTutorial" bubble on "wheel_0": the coins text and three arrows to the coins around the wheel.
class CoinTutorial : public ATutorial {
public:
    static constexpr const char* COIN_TUTORIAL = "coinTutorial";
    static constexpr const char* NAME = COIN_TUTORIAL;

    CoinTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
