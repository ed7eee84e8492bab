#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "checkPointTutorial" bubble on "wheel_39": the checkpoint text and a jump arrow toward the checkpoint.
class CheckPointTutorial : public ATutorial {
public:
    static constexpr const char* CHECK_POINT_TUTORIAL = "checkPointTutorial";
    static constexpr const char* NAME = CHECK_POINT_TUTORIAL;

    CheckPointTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
