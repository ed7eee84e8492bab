#pragma once

#include "game/tutorial/tutorials/ArrowTextTutorial.h"

namespace zindo {

// The "distanceTutorial" bubble on "wheel_35": a bouncing red arrow toward the distance and its text.
class DistanceTutorial : public ArrowTextTutorial {
public:
    static constexpr const char* DISTANCE_TUTORIAL = "distanceTutorial";
    static constexpr const char* NAME = DISTANCE_TUTORIAL;

    DistanceTutorial(CoreContext& context, Translator translate);

protected:
    fw::Point arrowPosition(const fw::DisplayObject& arrow) const override;
};

}  // namespace zindo
