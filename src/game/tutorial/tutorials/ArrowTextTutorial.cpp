/*
 * Builds the arrow and label of the bubbles that point at the HUD and ties them to one wheel:
 * landing on it triggers, leaving it finishes. A derived kind supplies the values and
 * arrowPosition(). The bounce is put on the game clock when the picture is first built, and
 * destroy() takes it off again.
 */
#include "game/tutorial/tutorials/ArrowTextTutorial.h"

#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/Sprite.h"

namespace zindo {

ArrowTextTutorial::ArrowTextTutorial(CoreContext& context, Translator translate, const std::string& name,
                                     const std::string& wheel, std::string textKey, double arrowRotation,
                                     fw::Point textAt)
    : ATutorial(context, std::move(translate), name, ACTION_STICK, wheel, ACTION_UNSTICK, wheel, "",
                fw::Point(0, 0), fw::Point(0, 0), 0),
      textKey_(std::move(textKey)),
      arrowRotation_(arrowRotation),
      textAt_(textAt) {}

std::shared_ptr<fw::DisplayObject> ArrowTextTutorial::getImage() {
    if (!image_) {
        auto holder = std::make_shared<fw::Sprite>();
        auto arrowHolder = std::make_shared<fw::Sprite>();
        arrow_ = picture("red_arrow");
        arrow_->setScale(0.7);
        arrowHolder->addChild(arrow_);
        // The turn is on the holder and not on the arrow, so the bounce along y follows the
        // arrow's turned axis.
        arrowHolder->setRotation(arrowRotation_);
        holder->addChild(arrowHolder);
        auto label = context().art->text(translate(textKey_), 150, 70, FONT, 45, 0xFFFFFF);
        label->setPosition(textAt_.x, textAt_.y);
        holder->addChild(label);
        holder->setTouchable(false);
        image_ = holder;
        // Asked only after setScale(), because a kind may use the scaled height.
        const fw::Point at = arrowPosition(*arrow_);
        arrowHolder->setPosition(at.x, at.y);
        auto bounce = fw::Tween::create(arrow_, 0.3, "easeIn");
        // The arrow swings between y 0 and -20 until destroy() removes the tween.
        bounce->animate("y", arrow_->y() - 20).setRepeatCount(0).setReverse(true);
        context().clock().add(bounce);
    }
    return image_;
}

void ArrowTextTutorial::destroy() {
    if (arrow_ && context().juggler != nullptr) {
        context().juggler->removeTweens(arrow_);
    }
}

}  // namespace zindo
