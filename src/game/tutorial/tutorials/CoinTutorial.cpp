/*
 * Builds the bubble for wheel_0, a label with three turned arrows, once and in a single holder, so
 * that the whole group is placed and faded together.
 */
#include "game/tutorial/tutorials/CoinTutorial.h"

#include "platform/display/Sprite.h"

namespace zindo {

CoinTutorial::CoinTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_0", ACTION_UNSTICK, "wheel_0", "",
                fw::Point(-145, -140), fw::Point(0, -40), 1.5) {}

std::shared_ptr<fw::DisplayObject> CoinTutorial::getImage() {
    if (!image_) {
        auto holder = std::make_shared<fw::Sprite>();
        auto addArrow = [this](fw::Sprite& into, double x, double y, double rotation) {
            auto arrow = picture("arrow", x, y);
            arrow->setRotation(rotation);
            into.addChild(arrow);
        };
        holder->addChild(text("TUTO_COINS", 310));
        // Index 0 is the label only because it was added first. Raised to -30 and 62 high, it ends
        // at y 32, above the arrow positions, of which the highest is 83.
        holder->getChildAt(0)->setPosition(0, -30);
        addArrow(*holder, 73, 234, -0.261);
        addArrow(*holder, 268, 270, -2.513);
        addArrow(*holder, 290, 83, 2.09);
        holder->setTouchable(false);
        image_ = holder;
    }
    return image_;
}

}  // namespace zindo
