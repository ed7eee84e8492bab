#pragma once

#include "game/tutorial/tutorials/ArrowTextTutorial.h"

namespace zindo {

// The "milestoneTutorial" bubble on "wheel_42": a bouncing red arrow toward the milestones and its text.
class MilestoneTutorial : public ArrowTextTutorial {
public:
    static constexpr const char* MILESTONE_TUTORIAL = "milestoneTutorial";
    static constexpr const char* NAME = MILESTONE_TUTORIAL;

    MilestoneTutorial(CoreContext& context, Translator translate);

protected:
    fw::Point arrowPosition(const fw::DisplayObject& arrow) const override;
};

}  // namespace zindo
