/*
 * Supplies the wheel, text, angle and arrow place for the milestone bubble.
 */
#include "game/tutorial/tutorials/MilestoneTutorial.h"

namespace zindo {

MilestoneTutorial::MilestoneTutorial(CoreContext& context, Translator translate)
    : ArrowTextTutorial(context, std::move(translate), NAME, "wheel_42", "TUTO_MILESTONE", 1.256636,
                        fw::Point(50, -100)) {}

fw::Point MilestoneTutorial::arrowPosition([[maybe_unused]] const fw::DisplayObject& arrow) const {
    // A 960 by 640 stage gives x 410 and y -300.
    return fw::Point(context().stageWidth / 2.0 - 70, -context().stageHeight / 2.0 + 20);
}

}  // namespace zindo
