#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "jumpWheel" bubble on "wheel_3": the power-jump arrow.
class JumpWheelTutorial : public ATutorial {
public:
    static constexpr const char* JUMP_WHEEL_TUTORIAL = "jumpWheel";
    static constexpr const char* NAME = JUMP_WHEEL_TUTORIAL;

    JumpWheelTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
