#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "topLeftJump" bubble on "wheel_4": an arrow flipped and turned up to the left.
class TopLeftJumpTutorial : public ATutorial {
public:
    static constexpr const char* TOP_LEFT_JUMP = "topLeftJump";
    static constexpr const char* NAME = TOP_LEFT_JUMP;

    TopLeftJumpTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
