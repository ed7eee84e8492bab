/*
 * Supplies the wheel, text, angle and arrow place for the distance bubble.
 */
#include "game/tutorial/tutorials/DistanceTutorial.h"

namespace zindo {

DistanceTutorial::DistanceTutorial(CoreContext& context, Translator translate)
    : ArrowTextTutorial(context, std::move(translate), NAME, "wheel_35", "TUTO_DISTANCE", 0.981747,
                        fw::Point(-210, -100)) {}

fw::Point DistanceTutorial::arrowPosition([[maybe_unused]] const fw::DisplayObject& arrow) const {
    // On a stage 640 high, y is -320 + 20 = -300.
    return fw::Point(-arrow.height(), -context().stageHeight / 2.0 + 20);
}

}  // namespace zindo
