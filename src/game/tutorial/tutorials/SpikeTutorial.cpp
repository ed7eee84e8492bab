/*
 * Assembles the bubble from a label and three pictures on the first getImage() call and returns
 * that same sprite afterwards.
 */
#include "game/tutorial/tutorials/SpikeTutorial.h"

#include "platform/display/Sprite.h"

namespace zindo {

SpikeTutorial::SpikeTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_9", ACTION_UNSTICK, "wheel_9", "",
                fw::Point(10, -160), fw::Point(140, -40), 2.5) {}

std::shared_ptr<fw::DisplayObject> SpikeTutorial::getImage() {
    if (!image_) {
        auto holder = std::make_shared<fw::Sprite>();
        auto label = text("TUTO_SPIKES", 280);
        label->setPosition(16, 0);
        holder->addChild(label);
        auto arrow = picture("arrow_jump", 5, 72);
        arrow->setScaleX(0.92);
        holder->addChild(arrow);
        // Children added later draw over earlier ones, so "danger" has to follow "danger_bubble"
        // to appear on top of it.
        holder->addChild(picture("danger_bubble", 166, 184));
        holder->addChild(picture("danger", 66, 200));
        holder->setTouchable(false);
        image_ = holder;
    }
    return image_;
}

}  // namespace zindo
