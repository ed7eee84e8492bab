#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "bottomRightJump" bubble on "wheel_1": an arrow pointing down and slightly right.
class BottomRightJumpTutorial : public ATutorial {
public:
    static constexpr const char* BOTTOM_RIGHT_JUMP = "bottomRightJump";
    static constexpr const char* NAME = BOTTOM_RIGHT_JUMP;

    BottomRightJumpTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
