/*
 * Creates one arrow picture on the first getImage() call and returns the cached object afterwards.
 */
#include "game/tutorial/tutorials/oriented/BottomJumpTutorial.h"

namespace zindo {

BottomJumpTutorial::BottomJumpTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_7", ACTION_UNSTICK, "wheel_7",
                "arrow_straight", fw::Point(-55, 55), fw::Point(0, 70), 0) {}

std::shared_ptr<fw::DisplayObject> BottomJumpTutorial::getImage() {
    if (!image_) {
        auto image = picture("arrow_straight");

        // Touches pass the arrow by, so it does not block what lies beneath.
        image->setTouchable(false);
        image_ = image;
    }
    return image_;
}

}  // namespace zindo
