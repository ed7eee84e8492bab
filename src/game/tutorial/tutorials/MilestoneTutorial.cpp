#include "game/tutorial/tutorials/MilestoneTutorial.h"

#include "Constants.h"
#include "platform/core/Juggler.h"
#include "platform/core/Tween.h"
#include "platform/display/Sprite.h"

namespace zindo {

MilestoneTutorial::MilestoneTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_42", ACTION_UNSTICK, "wheel_42", "",
                fw::Point(0, 0), fw::Point(0, 0), 0) {}

std::shared_ptr<fw::DisplayObject> MilestoneTutorial::getImage() {
    if (!_image) {
        auto holder = std::make_shared<fw::Sprite>();
        auto arrowHolder = std::make_shared<fw::Sprite>();
        _arrow = picture("red_arrow");
        _arrow->setScale(0.7);
        arrowHolder->addChild(_arrow);
        arrowHolder->setRotation(1.256636);
        holder->addChild(arrowHolder);
        auto label = context().art->text(translate("TUTO_MILESTONE"), 150, 70, FONT, 45, 0xFFFFFF);
        label->setPosition(50, -100);
        holder->addChild(label);
        holder->setTouchable(false);
        _image = holder;
        arrowHolder->setPosition(Constants::STAGE_WIDTH / 2.0 - 70, -Constants::STAGE_HEIGHT / 2.0 + 20);
        auto bounce = fw::Tween::create(_arrow, 0.3, "easeIn");
        bounce->animate("y", _arrow->y() - 20).setRepeatCount(0).setReverse(true);
        context().clock().add(bounce);
    }
    return _image;
}

void MilestoneTutorial::destroy() {
    if (_arrow && context().juggler != nullptr) {
        context().juggler->removeTweens(_arrow);
    }
}

}  // namespace zindo
