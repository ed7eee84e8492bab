#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace fw {
class Image;
class Texture;
}  // namespace fw

namespace zindo::story {

// The push button of the story screens. It may carry a small game-controller hint picture (A, B, X or
// Y) in its lower-right corner; the hint is a picture only, no controller input is read. A hint's name
// is also its texture's name.
class GamepadButton : public fw::Button {
public:
    static inline const std::string NO_BUTTON = "none";
    static inline const std::string BUTTON_A = "button_A";
    static inline const std::string BUTTON_B = "button_B";
    static inline const std::string BUTTON_X = "button_X";
    static inline const std::string BUTTON_Y = "button_Y";

    // `hintTexture` overrides the texture the hint name would give (tests, callers with their own art).
    explicit GamepadButton(std::shared_ptr<fw::Texture> upState, std::string text = "",
                           std::shared_ptr<fw::Texture> downState = nullptr, std::string button = NO_BUTTON,
                           std::shared_ptr<fw::Texture> hintTexture = nullptr);
    ~GamepadButton() override;

    const std::string& hintName() const { return hintName_; }
    // The hint picture on the button; nullptr for "none" (or when its texture is missing).
    const std::shared_ptr<fw::Image>& gamepadButton() const { return gamepadButton_; }
    // Replaces the reference only: the picture already on the button stays.
    void setGamepadButton(std::shared_ptr<fw::Image> picture) { gamepadButton_ = std::move(picture); }

    // Where a hint of that size stands on a button of that size: 10 % of the button in from its
    // lower-right corner.
    static fw::Point hintPosition(double buttonWidth, double buttonHeight, double hintWidth,
                                  double hintHeight);

    void dispose() override;

private:
    std::string hintName_;
    std::shared_ptr<fw::Image> gamepadButton_;
};

}  // namespace zindo::story
