/*
 * Lays two lines of text over the button picture and turns a touch that ends inside it into
 * TRIGGERED. Everything is built in the constructor, with sizes derived from the picture, and the
 * texts are not changed afterwards.
 */
#include "orvid/ui/LoginButton.h"

#include <string>

#include "Constants.h"
#include "orvid/ui/ShopArt.h"
#include "platform/core/Utf8.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "utils/FM.h"
#include "utils/Trad.h"

namespace zindo::orvid {

LoginButton::LoginButton() {
    setName("LoginButton");
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);
    background_ = ShopArt::image("btn_login_facebook");
    addChild(background_);
    // The picture's own size drives the text boxes, so another picture moves and resizes the lines
    // with it.
    const double w = background_->width();
    const double h = background_->height();

    // Starting at x 60, a box of w - 70 ends 10 points before the right edge; the reward's w - 80
    // ends 20 before it.
    invitation_ = std::make_shared<fw::TextField>(
        w - 70, h * 0.45, fw::utf8ToUpper(Trad::instance().trans("FB_LOGIN_COMPETE_WITH_FRIENDS")), font, 20,
        0xFFFFFF);
    invitation_->setName("loginInvitation");
    invitation_->setHAlign(fw::TextField::HAlign::Center);
    invitation_->setVAlign(fw::TextField::VAlign::Center);
    invitation_->setAutoScale(true);
    invitation_->setTouchable(false);
    invitation_->setX(60);
    invitation_->setY(h * 0.06);
    addChild(invitation_);

    reward_ = std::make_shared<fw::TextField>(
        w - 80, h * 0.4,
        fw::utf8ToUpper(Trad::instance().trans("FB_LOGIN_GET")) + std::to_string(Constants::CONNECT_FB_COINS),
        font, 20, 0xFFF3B0);
    reward_->setName("loginReward");
    reward_->setHAlign(fw::TextField::HAlign::Right);
    reward_->setVAlign(fw::TextField::VAlign::Center);
    reward_->setAutoScale(true);
    reward_->setTouchable(false);
    reward_->setX(60);
    reward_->setY(h * 0.5);
    addChild(reward_);

    addEventListener(fw::TouchEvent::TOUCH, fw::ListenerKey(this, "touch"), [this](fw::Event& e) {
        // Only the end of a touch is asked for, so pressing and moving dispatch nothing.
        auto* touch = static_cast<fw::TouchEvent&>(e).getTouch(this, fw::TouchPhase::Ended);
        // Only a touch lifted over the button counts (a finger slid away is no press).
        if (touch && getBounds(stage()).contains(touch->globalX(), touch->globalY())) {
            // The bounds are taken in the stage's coordinates to match the touch's global
            // position.
            dispatchEventWith(fw::Event::TRIGGERED);
        }
    });
}

LoginButton::~LoginButton() = default;

}  // namespace zindo::orvid
