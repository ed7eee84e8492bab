/*
 * Adds a selection on top of Button: a press flips it when toggling is on, and the skin lookup
 * tries the selected skins first. Skin setters store and invalidate, while presses and direct
 * calls both change the selection through setIsSelected().
 */
#include "platform/ui/ToggleButton.h"

#include "platform/display/Image.h"

namespace fw {

ToggleButton::ToggleButton(std::shared_ptr<Texture> upTexture, std::string label,
                           std::shared_ptr<Texture> downTexture)
    : Button(std::move(upTexture), std::move(label), std::move(downTexture)) {}

ToggleButton::~ToggleButton() = default;

void ToggleButton::setIsSelected(bool selected) {
    // Setting the value it already has neither invalidates nor dispatches, so a "change" listener
    // that writes the same value back does not loop.
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    invalidate(INVALIDATION_SELECTED);
    dispatchEventWith(Event::CHANGE);
}

void ToggleButton::setSelectedUpSkin(std::shared_ptr<DisplayObject> skin) {
    selectedUpSkin_ = std::move(skin);
    invalidate(INVALIDATION_STYLES);
}

void ToggleButton::setSelectedDownSkin(std::shared_ptr<DisplayObject> skin) {
    selectedDownSkin_ = std::move(skin);
    invalidate(INVALIDATION_STYLES);
}

void ToggleButton::setSelectedDisabledSkin(std::shared_ptr<DisplayObject> skin) {
    selectedDisabledSkin_ = std::move(skin);
    invalidate(INVALIDATION_STYLES);
}

void ToggleButton::setSelectedUpTexture(std::shared_ptr<Texture> texture) {
    setSelectedUpSkin(texture ? std::make_shared<Image>(std::move(texture)) : nullptr);
}

void ToggleButton::trigger() {
    // The base call can leave the button disposed, so that is tested afterwards, before the flip.
    Button::trigger();
    if (toggle_ && !isDisposed()) {
        setIsSelected(!selected_);
    }
}

std::shared_ptr<DisplayObject> ToggleButton::skinForState() const {
    if (!selected_) {
        return Button::skinForState();
    }
    std::shared_ptr<DisplayObject> skin;
    switch (state()) {
        case State::Down:
            skin = selectedDownSkin_;
            break;
        case State::Disabled:
            skin = selectedDisabledSkin_;
            break;
        case State::Up:
            break;
    }
    // Up arrives here with no skin, as do Down and Disabled when theirs is unset.
    if (!skin) {
        skin = selectedUpSkin_;
    }
    return skin ? skin : Button::skinForState();
}

}  // namespace fw
