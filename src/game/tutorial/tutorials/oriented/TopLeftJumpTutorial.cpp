/*
 * Creates one mirrored and turned arrow on the first getImage() call and returns the cached object
 * afterwards.
 */
#include "game/tutorial/tutorials/oriented/TopLeftJumpTutorial.h"

#include <numbers>

namespace zindo {
namespace {
constexpr double kDegree = std::numbers::pi / 180;
}  // namespace

TopLeftJumpTutorial::TopLeftJumpTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_4", ACTION_UNSTICK, "wheel_4",
                "arrow_down", fw::Point(20, 0), fw::Point(-100, -70), 0) {}

std::shared_ptr<fw::DisplayObject> TopLeftJumpTutorial::getImage() {
    if (!image_) {
        auto image = picture("arrow_down");
        image->setScaleY(-1);
        // Converted to radians, -95 degrees is about -1.658; it acts together with the vertical
        // mirroring above.
        image->setRotation(-95 * kDegree);
        image->setTouchable(false);
        image_ = image;
    }
    return image_;
}

}  // namespace zindo
