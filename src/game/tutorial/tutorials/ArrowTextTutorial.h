#pragma once

#include <string>

#include "game/tutorial/ATutorial.h"

namespace zindo {

// A bubble shown while the hero sits on one wheel: a red arrow, bouncing on the game clock, turned to
// point at a part of the HUD, and a short text beside it. The kinds differ by wheel, text, angle and places.
class ArrowTextTutorial : public ATutorial {
public:
    std::shared_ptr<fw::DisplayObject> getImage() override;
    // Stops the arrow's bounce.
    void destroy() override;

protected:
    ArrowTextTutorial(CoreContext& context, Translator translate, const std::string& name,
                      const std::string& wheel, std::string textKey, double arrowRotation, fw::Point textAt);

    // Where the arrow's holder goes, once the arrow is scaled (its height is known then).
    virtual fw::Point arrowPosition(const fw::DisplayObject& arrow) const = 0;

private:
    std::string textKey_;
    double arrowRotation_;
    fw::Point textAt_;
    std::shared_ptr<fw::DisplayObject> arrow_;
};

}  // namespace zindo
