#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/services/AlertRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelStyle.h"

namespace fw {

// An alert drawn over the game: a veil over the whole stage that takes every touch meant for what lies
// below, and in its middle a panel with the title on a header band, the message and one button per
// label, left to right. An alert without labels gets one "OK" button (index 0), so it can always be
// answered. The first answer counts: a button press calls onChosen with its index, cancel() calls
// onCancelled; later presses and cancels do nothing.
class AlertPanel : public Sprite {
public:
    AlertPanel(const AlertRequest& request, const PanelStyle& style, double stageWidth, double stageHeight);
    ~AlertPanel() override;

    std::function<void(int)> onChosen;
    std::function<void()> onCancelled;

    const AlertRequest& request() const { return request_; }
    bool isAnswered() const { return answered_; }
    // Answers as a press of that button would (an index outside the buttons is ignored).
    void choose(int index);
    void cancel();

    TextField& titleField() const { return *title_; }
    TextField& messageField() const { return *message_; }
    int numButtons() const { return static_cast<int>(buttons_.size()); }
    Button& buttonAt(int index) const { return *buttons_.at(static_cast<std::size_t>(index)); }
    // The panel itself (without the veil), in this object's space.
    Rectangle panelBounds() const;

    static constexpr double MAX_PANEL_WIDTH = 380;
    static constexpr double HEADER_HEIGHT = 40;
    static constexpr double MESSAGE_HEIGHT = 90;
    static constexpr double BUTTON_HEIGHT = 40;
    static constexpr double BUTTON_LIP = 3;
    static constexpr double PADDING = 14;

private:
    std::shared_ptr<DisplayObject> makePanel(const PanelStyle& style, double width, double height) const;
    std::shared_ptr<Button> makeButton(const PanelStyle& style, const std::string& label, double width) const;

    AlertRequest request_;
    std::shared_ptr<Quad> veil_;
    std::shared_ptr<Sprite> panel_;
    std::shared_ptr<TextField> title_;
    std::shared_ptr<TextField> message_;
    std::vector<std::shared_ptr<Button>> buttons_;
    double panelWidth_ = 0;
    double panelHeight_ = 0;
    bool answered_ = false;
};

}  // namespace fw
