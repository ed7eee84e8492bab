/*
 * Creates one tilted arrow on the first getImage() call and returns the cached object afterwards.
 */
#include "game/tutorial/tutorials/oriented/JumpWheelTutorial.h"

namespace zindo {

JumpWheelTutorial::JumpWheelTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_3", ACTION_UNSTICK, "wheel_3",
                "arrow_powerjump", fw::Point(-60, -210), fw::Point(90, -60), 0) {}

std::shared_ptr<fw::DisplayObject> JumpWheelTutorial::getImage() {
    if (!image_) {
        auto image = picture("arrow_powerjump");
        // The angle is in radians: -0.26 is roughly -15 degrees.
        image->setRotation(-0.26);
        image->setTouchable(false);
        image_ = image;
    }
    return image_;
}

}  // namespace zindo
