/*
 * Creates one arrow, given a quarter turn, on the first getImage() call and returns the cached
 * object afterwards.
 */
#include "game/tutorial/tutorials/oriented/TopRightJumpTutorial.h"

#include <numbers>

namespace zindo {
namespace {
constexpr double kDegree = std::numbers::pi / 180;
}  // namespace

TopRightJumpTutorial::TopRightJumpTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_0", ACTION_UNSTICK, "wheel_0",
                "arrow_down", fw::Point(-30, -20), fw::Point(100, -70), 2) {}

std::shared_ptr<fw::DisplayObject> TopRightJumpTutorial::getImage() {
    if (!image_) {
        auto image = picture("arrow_down");
        // Converted to radians, -90 degrees is about -1.571.
        image->setRotation(-90 * kDegree);
        image->setTouchable(false);
        image_ = image;
    }
    return image_;
}

}  // namespace zindo
