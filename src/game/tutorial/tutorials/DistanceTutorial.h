#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "distanceTutorial" bubble on "wheel_35": a bouncing red arrow toward the distance and its text.
class DistanceTutorial : public ATutorial {
public:
    static constexpr const char* DISTANCE_TUTORIAL = "distanceTutorial";
    static constexpr const char* NAME = DISTANCE_TUTORIAL;

    DistanceTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
    // Stops the arrow's bounce.
    void destroy() override;

private:
    std::shared_ptr<fw::DisplayObject> _arrow;
};

}  // namespace zindo
