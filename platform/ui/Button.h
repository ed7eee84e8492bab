#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/ui/Control.h"

namespace fw {

// A push button: a skin per state (up, down, disabled) and an optional label in a label box.
//
// A touch that begins on the button presses it (down skin, and the press look: the content scaled by
// scaleWhenDown about the button's centre). Releasing the finger over the button dispatches "triggered"
// (bubbling). The press is cancelled, without "triggered", when the finger moves more than
// maxDragDistance points outside the button, when a container takes the touch over (TOUCH_CANCEL),
// when the button is disabled or leaves the stage. A disabled button takes no touches; without a
// disabled skin it shows its up skin at alphaWhenDisabled.
//
// The button's size is the up skin's, unless set (setSize stretches the skins). The label is a text
// field centred in the label box (the whole button by default).
class Button : public Control {
public:
    enum class State { Up, Down, Disabled };

    explicit Button(std::shared_ptr<Texture> upTexture = nullptr, std::string label = {},
                    std::shared_ptr<Texture> downTexture = nullptr);
    ~Button() override;

    State state() const { return state_; }

    void setUpSkin(std::shared_ptr<DisplayObject> skin);
    void setDownSkin(std::shared_ptr<DisplayObject> skin);
    void setDisabledSkin(std::shared_ptr<DisplayObject> skin);
    // Skins made of an image of the texture (nullptr: no skin for that state).
    void setUpTexture(std::shared_ptr<Texture> texture);
    void setDownTexture(std::shared_ptr<Texture> texture);
    void setDisabledTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<DisplayObject>& upSkin() const { return upSkin_; }
    const std::shared_ptr<DisplayObject>& downSkin() const { return downSkin_; }
    const std::shared_ptr<DisplayObject>& disabledSkin() const { return disabledSkin_; }
    // The skin on show.
    DisplayObject* currentSkin() const { return currentSkin_.get(); }

    const std::string& label() const { return label_; }
    void setLabel(std::string label);
    // The label's box in the button's space; unset: the whole button.
    void setLabelBox(const Rectangle& box);
    const std::optional<Rectangle>& labelBox() const { return labelBox_; }
    void setFontName(const std::string& name);
    void setFontSize(double size);
    void setFontColor(std::uint32_t color);
    // The label's text field, for further styling (alignment, shrinking to fit).
    TextField& labelField();

    // Default: 0.9 when the button has no down skin, else 1.
    double scaleWhenDown() const;
    void setScaleWhenDown(double scale);
    double alphaWhenDisabled() const { return alphaWhenDisabled_; }
    void setAlphaWhenDisabled(double alpha);
    double maxDragDistance() const { return maxDragDistance_; }
    void setMaxDragDistance(double distance) { maxDragDistance_ = distance; }

    void setIsEnabled(bool enabled) override;
    // The button is one touch target: its rectangle (0, 0, width, height), whatever the press look.
    DisplayObject* hitTest(const Point& localPoint, bool forTouch = false) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    // Ends a press in progress without "triggered".
    void cancelPress();
    bool isPressed() const { return touchId_ >= 0; }

protected:
    void draw() override;
    double measureWidth() const override;
    double measureHeight() const override;
    // What a completed press does; the base dispatches "triggered" (bubbling).
    virtual void trigger();
    // The skin for the present state.
    virtual std::shared_ptr<DisplayObject> skinForState() const;
    // Natural (unstretched) size of a skin.
    static Rectangle naturalBounds(const DisplayObject& skin);

private:
    void onTouch(Event& event);
    void setState(State state);
    void refreshState();

    std::shared_ptr<Sprite> contents_;
    std::shared_ptr<DisplayObject> upSkin_;
    std::shared_ptr<DisplayObject> downSkin_;
    std::shared_ptr<DisplayObject> disabledSkin_;
    std::shared_ptr<DisplayObject> currentSkin_;
    std::shared_ptr<TextField> labelField_;
    std::string label_;
    std::optional<Rectangle> labelBox_;
    std::optional<double> scaleWhenDown_;
    double alphaWhenDisabled_ = 0.5;
    double maxDragDistance_ = 50.0;
    State state_ = State::Up;
    int touchId_ = -1;
};

}  // namespace fw
