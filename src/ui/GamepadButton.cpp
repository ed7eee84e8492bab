/*
 * Adds an optional hint picture to a button while it is being constructed, placing it from the
 * size of the up texture. A missing name or texture leaves the button plain, with gamepadButton_
 * null, so callers must check it.
 */
#include "ui/GamepadButton.h"

#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "utils/Assets.h"

namespace zindo::story {

GamepadButton::GamepadButton(std::shared_ptr<fw::Texture> upState, std::string text,
                             std::shared_ptr<fw::Texture> downState, std::string button,
                             std::shared_ptr<fw::Texture> hintTexture)
    : fw::Button(upState, std::move(text), std::move(downState)), hintName_(std::move(button)) {
    if (hintName_ == NO_BUTTON || hintName_.empty()) {
        return;
    }
    // A texture handed in by the caller wins; the asset lookup by name happens only without one.
    if (!hintTexture && Assets::assets()) {
        hintTexture = Assets::assets()->getTexture(hintName_);
    }
    if (!hintTexture) {
        return;
    }
    gamepadButton_ = std::make_shared<fw::Image>(hintTexture);
    gamepadButton_->setName(hintName_);
    // Keeps the picture from becoming the touch target in place of the button beneath it.
    gamepadButton_->setTouchable(false);
    // Measured on the texture, not the button, so resizing the button later doesn't move the hint.
    // `upState` is copied to the base, not moved, because it is read here.
    const double w = upState ? upState->width() : 0.0;
    const double h = upState ? upState->height() : 0.0;
    const auto at = hintPosition(w, h, gamepadButton_->width(), gamepadButton_->height());
    gamepadButton_->setPosition(at.x, at.y);
    addChild(gamepadButton_);
}

GamepadButton::~GamepadButton() = default;

fw::Point GamepadButton::hintPosition(double buttonWidth, double buttonHeight, double hintWidth,
                                      double hintHeight) {
    // A 30 x 30 hint on a 200 x 100 button stands at x = 200 - 30 - 20 = 150 and y = 100 - 30 - 10
    // = 60.
    return fw::Point(buttonWidth - hintWidth - 0.1 * buttonWidth,
                     buttonHeight - hintHeight - 0.1 * buttonHeight);
}

void GamepadButton::dispose() {
    gamepadButton_.reset();
    fw::Button::dispose();
}

}  // namespace zindo::story
