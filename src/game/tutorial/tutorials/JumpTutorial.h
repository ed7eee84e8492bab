#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "jumpTutorial" bubble on "wheel_8": the jump text, a jump arrow and a tap hint that blinks with the
// rendered frames.
class JumpTutorial : public ATutorial {
public:
    static constexpr const char* JUMP_TUTORIAL = "jumpTutorial";
    static constexpr const char* NAME = JUMP_TUTORIAL;
    static constexpr double BLINK_TIME = 0.5;

    JumpTutorial(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;
    // Stops the blinking and takes the tap hint away at once.
    void destroy() override;
    // One rendered frame of the picture.
    void blink(double passedTime);
    bool tapShown() const { return tap_ && tap_->visible(); }

private:
    std::shared_ptr<fw::DisplayObject> tap_;
    std::shared_ptr<fw::DisplayObject> finger_;
    double sum_ = 0.0;
};

}  // namespace zindo
