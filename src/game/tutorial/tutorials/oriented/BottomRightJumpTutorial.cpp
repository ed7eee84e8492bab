/*
 * Creates one slightly turned arrow on the first getImage() call and returns the cached object
 * afterwards.
 */
#include "game/tutorial/tutorials/oriented/BottomRightJumpTutorial.h"

#include <numbers>

namespace zindo {
namespace {
constexpr double kDegree = std::numbers::pi / 180;
}  // namespace

BottomRightJumpTutorial::BottomRightJumpTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_1", ACTION_UNSTICK, "wheel_1",
                "arrow_down", fw::Point(40, 15), fw::Point(0, 0), 0) {}

std::shared_ptr<fw::DisplayObject> BottomRightJumpTutorial::getImage() {
    if (!image_) {
        auto image = picture("arrow_down");
        // Rotation is given in radians, hence the factor: 5 degrees become about 0.087.
        image->setRotation(5 * kDegree);
        image->setTouchable(false);
        image_ = image;
    }
    return image_;
}

}  // namespace zindo
