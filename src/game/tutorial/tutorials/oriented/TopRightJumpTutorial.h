#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "topRightJump" bubble on "wheel_0": an arrow pointing right, up the wheel's side.
class TopRightJumpTutorial : public ATutorial {
public:
    static constexpr const char* TOP_RIGHT_JUMP = "topRightJump";
    static constexpr const char* NAME = TOP_RIGHT_JUMP;

    TopRightJumpTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
