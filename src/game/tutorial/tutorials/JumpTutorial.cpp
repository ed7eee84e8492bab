#include "game/tutorial/tutorials/JumpTutorial.h"

#include "platform/core/Event.h"
#include "platform/display/Sprite.h"

namespace zindo {

JumpTutorial::JumpTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_8", ACTION_UNSTICK, "wheel_8", "",
                fw::Point(25, -162), fw::Point(120, -40), 1.5) {}

std::shared_ptr<fw::DisplayObject> JumpTutorial::getImage() {
    if (!_image) {
        auto holder = std::make_shared<fw::Sprite>();
        holder->addChild(text("TUTO_JUMP", 260));
        holder->addChild(picture("arrow_jump", 6, 61));
        _tap = picture("tap_tap", 55, 151);
        _tap->setVisible(false);
        holder->addChild(_tap);
        _finger = picture("tap_finger", 100, 167);
        holder->addChild(_finger);
        holder->setTouchable(false);
        holder->addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "blink"),
                                 [this](fw::Event& event) { blink(event.dataOr<double>(0.0)); });
        _image = holder;
    }
    return _image;
}

void JumpTutorial::blink(double passedTime) {
    if (!_tap || !_finger) {
        return;
    }
    _sum += passedTime;
    if (_sum > BLINK_TIME) {
        _tap->setVisible(!_tap->visible());
        _finger->setScale(_tap->visible() ? 0.8 : 1.0);
        _sum = 0;
    }
}

void JumpTutorial::destroy() {
    if (_image) {
        _image->removeEventListenersOf(this);
    }
    if (_tap) {
        _tap->removeFromParent(true);
        _tap.reset();
    }
    if (_finger) {
        _finger->removeFromParent(true);
        _finger.reset();
    }
}

}  // namespace zindo
