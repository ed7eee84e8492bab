#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "spikeTutorial" bubble on "wheel_9": the spikes text, a jump arrow and a danger sign.
class SpikeTutorial : public ATutorial {
public:
    static constexpr const char* SPIKE_TUTORIAL = "spikeTutorial";
    static constexpr const char* NAME = SPIKE_TUTORIAL;

    SpikeTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
};

}  // namespace zindo
