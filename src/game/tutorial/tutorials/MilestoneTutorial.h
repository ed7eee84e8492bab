#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "milestoneTutorial" bubble on "wheel_42": a bouncing red arrow toward the milestones and its text.
class MilestoneTutorial : public ATutorial {
public:
    static constexpr const char* MILESTONE_TUTORIAL = "milestoneTutorial";
    static constexpr const char* NAME = MILESTONE_TUTORIAL;

    MilestoneTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
    // Stops the arrow's bounce.
    void destroy() override;

private:
    std::shared_ptr<fw::DisplayObject> _arrow;
};

}  // namespace zindo
