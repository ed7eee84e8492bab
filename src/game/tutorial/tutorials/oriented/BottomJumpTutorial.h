#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "bottomJump" bubble on "wheel_7": a straight arrow pointing down.
class BottomJumpTutorial : public ATutorial {
public:
    static constexpr const char* BOTTOM_JUMP = "bottomJump";
    static constexpr const char* NAME = BOTTOM_JUMP;

    BottomJumpTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
