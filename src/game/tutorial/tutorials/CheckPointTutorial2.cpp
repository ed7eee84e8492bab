/*
 * Ties a bubble to check_0 and adapts its content and camera offset to the stored time of
 * checkpoint 1.
 */
#include "game/tutorial/tutorials/CheckPointTutorial2.h"

#include "game/core/ICoreServices.h"
#include "platform/display/Sprite.h"

namespace zindo {

CheckPointTutorial2::CheckPointTutorial2(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "check_0", ACTION_UNSTICK, "check_0", "",
                fw::Point(-145, -170), fw::Point(0, -55), 0) {
    // Decided once, at construction, while getImage() asks again when it first builds the picture.
    if (!neverReached()) {
        camOffset_ = fw::Point(0, 0);
    }
}

bool CheckPointTutorial2::neverReached() const {
    // A time of -1 or less counts as never reached, and so does a context without services.
    return context().services == nullptr || context().services->getCheckPointTime(1) <= -1;
}

std::shared_ptr<fw::DisplayObject> CheckPointTutorial2::getImage() {
    if (!image_) {
        auto holder = std::make_shared<fw::Sprite>();
        if (neverReached()) {
            auto label = text("TUTO_CHECKPOINT2", 363, 62, 43);
            label->setPosition(-20, 0);
            holder->addChild(label);
        }
        holder->setTouchable(false);
        image_ = holder;
    }
    return image_;
}

}  // namespace zindo
