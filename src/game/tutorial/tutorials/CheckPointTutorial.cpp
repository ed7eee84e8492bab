/*
 * Sets up the bubble for landing on and leaving wheel_39, and builds its label and arrow once, in
 * a holder that moves and fades as one.
 */
#include "game/tutorial/tutorials/CheckPointTutorial.h"

#include "platform/display/Sprite.h"

namespace zindo {

CheckPointTutorial::CheckPointTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_39", ACTION_UNSTICK, "wheel_39", "",
                fw::Point(-28, -178), fw::Point(120, -60), 2) {}

std::shared_ptr<fw::DisplayObject> CheckPointTutorial::getImage() {
    if (!image_) {
        auto holder = std::make_shared<fw::Sprite>();
        auto label = text("TUTO_CHECKPOINT", 363);
        label->setPosition(-15, 0);
        holder->addChild(label);
        // The label is 62 high from y 0, so the arrow at 88 starts 26 below it.
        auto arrow = picture("arrow_jump", 55, 88);
        arrow->setScaleX(0.92);
        holder->addChild(arrow);
        holder->setTouchable(false);
        image_ = holder;
    }
    return image_;
}

}  // namespace zindo
