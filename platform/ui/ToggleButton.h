#pragma once

#include "platform/ui/Button.h"

namespace fw {

// A button that keeps a selection: each completed press ("triggered") flips isSelected when it is a
// toggle, and every change of isSelected dispatches "change". Selected skins stand in for the plain ones
// while selected; a state without a selected skin uses the selected up skin, then the plain skin.
class ToggleButton : public Button {
public:
    explicit ToggleButton(std::shared_ptr<Texture> upTexture = nullptr, std::string label = {},
                          std::shared_ptr<Texture> downTexture = nullptr);
    ~ToggleButton() override;

    bool isSelected() const { return selected_; }
    // Dispatches "change" when the value changes.
    void setIsSelected(bool selected);
    bool isToggle() const { return toggle_; }
    void setIsToggle(bool toggle) { toggle_ = toggle; }

    void setSelectedUpSkin(std::shared_ptr<DisplayObject> skin);
    void setSelectedDownSkin(std::shared_ptr<DisplayObject> skin);
    void setSelectedDisabledSkin(std::shared_ptr<DisplayObject> skin);
    void setSelectedUpTexture(std::shared_ptr<Texture> texture);

protected:
    void trigger() override;
    std::shared_ptr<DisplayObject> skinForState() const override;

private:
    std::shared_ptr<DisplayObject> selectedUpSkin_;
    std::shared_ptr<DisplayObject> selectedDownSkin_;
    std::shared_ptr<DisplayObject> selectedDisabledSkin_;
    bool selected_ = false;
    bool toggle_ = true;
};

}  // namespace fw
