#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "ui/PressLook.h"

namespace fw {
class Event;
}

namespace zindo::story {

// The story mode's push button: a button of the UI component set whose press shrinks the whole button
// nearly in place (see PressLook) instead of the component set's own look. Lifting the finger while
// pressed dispatches "triggered" (bubbling); dragging the finger more than MAX_DRAG_DIST points outside
// the button's bounds cancels the press, and the end that follows dispatches nothing.
class Button : public fw::Button {
public:
    static constexpr double MAX_DRAG_DIST = PressLook::MAX_DRAG_DIST;

    explicit Button(std::shared_ptr<fw::Texture> upTexture = nullptr, std::string label = {});
    ~Button() override;

    double scaleWhenDown() const { return press_.scaleWhenDown(); }
    void setScaleWhenDown(double scale) { press_.setScaleWhenDown(scale); }
    bool isDown() const { return press_.isPressed(); }

private:
    void onTouch(fw::Event& event);

    PressLook press_;
    int touchId_ = -1;
};

}  // namespace zindo::story
