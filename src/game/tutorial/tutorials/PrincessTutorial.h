#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "princessTutorial" bubble on "wheel_2": the princess text and a jump arrow (its text exists only in the
// story mode's tables).
class PrincessTutorial : public ATutorial {
public:
    static constexpr const char* PRINCESS_TUTORIAL = "princessTutorial";
    static constexpr const char* NAME = PRINCESS_TUTORIAL;

    PrincessTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
