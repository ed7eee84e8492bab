/*
 * Builds the text-and-arrow picture on the first getImage() call and returns that same sprite
 * afterwards, while the constructor hands ATutorial its fixed settings.
 */
#include "game/tutorial/tutorials/PrincessTutorial.h"

#include "platform/display/Sprite.h"

namespace zindo {

PrincessTutorial::PrincessTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_2", ACTION_UNSTICK, "wheel_2", "",
                fw::Point(-28, -178), fw::Point(120, -60), 2) {}

std::shared_ptr<fw::DisplayObject> PrincessTutorial::getImage() {
    if (!image_) {
        auto holder = std::make_shared<fw::Sprite>();
        holder->addChild(text("TUTO_PRINCESS", 363));
        auto arrow = picture("arrow_jump", 55, 72);
        arrow->setScaleX(0.92);
        holder->addChild(arrow);
        holder->setTouchable(false);
        // Stored last, so a cached picture is always a completely assembled one.
        image_ = holder;
    }
    return image_;
}

}  // namespace zindo
