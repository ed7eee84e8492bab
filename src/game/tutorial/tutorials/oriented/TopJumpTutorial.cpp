/*
 * Creates one mirrored arrow on the first getImage() call and returns the cached object
 * afterwards.
 */
#include "game/tutorial/tutorials/oriented/TopJumpTutorial.h"

namespace zindo {

TopJumpTutorial::TopJumpTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_3", ACTION_UNSTICK, "wheel_3",
                "arrow_straight", fw::Point(-60, 0), fw::Point(0, -70), 0) {}

std::shared_ptr<fw::DisplayObject> TopJumpTutorial::getImage() {
    if (!image_) {
        auto image = picture("arrow_straight");
        // The minus sign mirrors the picture vertically and 0.9 shortens it to 90% of its height.
        image->setScaleY(-0.9);
        image->setTouchable(false);
        image_ = image;
    }
    return image_;
}

}  // namespace zindo
