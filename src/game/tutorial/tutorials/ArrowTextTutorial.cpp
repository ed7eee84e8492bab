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
      _textKey(std::move(textKey)),
      _arrowRotation(arrowRotation),
      _textAt(textAt) {}

std::shared_ptr<fw::DisplayObject> ArrowTextTutorial::getImage() {
    if (!_image) {
        auto holder = std::make_shared<fw::Sprite>();
        auto arrowHolder = std::make_shared<fw::Sprite>();
        _arrow = picture("red_arrow");
        _arrow->setScale(0.7);
        arrowHolder->addChild(_arrow);
        arrowHolder->setRotation(_arrowRotation);
        holder->addChild(arrowHolder);
        auto label = context().art->text(translate(_textKey), 150, 70, FONT, 45, 0xFFFFFF);
        label->setPosition(_textAt.x, _textAt.y);
        holder->addChild(label);
        holder->setTouchable(false);
        _image = holder;
        const fw::Point at = arrowPosition(*_arrow);
        arrowHolder->setPosition(at.x, at.y);
        auto bounce = fw::Tween::create(_arrow, 0.3, "easeIn");
        bounce->animate("y", _arrow->y() - 20).setRepeatCount(0).setReverse(true);
        context().clock().add(bounce);
    }
    return _image;
}

void ArrowTextTutorial::destroy() {
    if (_arrow && context().juggler != nullptr) {
        context().juggler->removeTweens(_arrow);
    }
}

}  // namespace zindo
