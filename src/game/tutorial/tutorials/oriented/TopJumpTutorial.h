#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "topJump" bubble on "wheel_3": a straight arrow flipped upward.
class TopJumpTutorial : public ATutorial {
public:
    static constexpr const char* TOP_JUMP = "topJump";
    static constexpr const char* NAME = TOP_JUMP;

    TopJumpTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
