/*
 * Builds the bubble for wheel_8 and animates its tap hint from the picture's own frame events, not
 * from a tween. getImage() attaches the frame listener, blink() adds up the passed time, and
 * destroy() detaches it.
 */
#include "game/tutorial/tutorials/JumpTutorial.h"

#include "platform/core/Event.h"
#include "platform/display/Sprite.h"

namespace zindo {

JumpTutorial::JumpTutorial(CoreContext& context, Translator translate)
    : ATutorial(context, std::move(translate), NAME, ACTION_STICK, "wheel_8", ACTION_UNSTICK, "wheel_8", "",
                fw::Point(25, -162), fw::Point(120, -40), 1.5) {}

std::shared_ptr<fw::DisplayObject> JumpTutorial::getImage() {
    if (!image_) {
        auto holder = std::make_shared<fw::Sprite>();
        holder->addChild(text("TUTO_JUMP", 260));
        holder->addChild(picture("arrow_jump", 6, 61));
        tap_ = picture("tap_tap", 55, 151);
        tap_->setVisible(false);
        holder->addChild(tap_);
        finger_ = picture("tap_finger", 100, 167);
        holder->addChild(finger_);
        holder->setTouchable(false);
        holder->addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "blink"),
                                 [this](fw::Event& event) { blink(event.dataOr<double>(0.0)); });
        image_ = holder;
    }
    return image_;
}

void JumpTutorial::blink(double passedTime) {
    if (!tap_ || !finger_) {
        return;
    }
    sum_ += passedTime;
    // Frames of 0.2 add up to 0.6 on the third one, which toggles the hint; the extra 0.1 is
    // dropped by the reset.
    if (sum_ > BLINK_TIME) {
        tap_->setVisible(!tap_->visible());
        // The finger shrinks while the tap mark shows, which looks like a press.
        finger_->setScale(tap_->visible() ? 0.8 : 1.0);
        sum_ = 0;
    }
}

void JumpTutorial::destroy() {
    // image_ itself is kept, so the rest of the bubble can still fade out.
    if (image_) {
        image_->removeEventListenersOf(this);
    }
    if (tap_) {
        tap_->removeFromParent(true);
        tap_.reset();
    }
    if (finger_) {
        finger_->removeFromParent(true);
        finger_.reset();
    }
}

}  // namespace zindo
