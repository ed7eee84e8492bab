/*
 * Shares text layout, stacking and closing between the message popups. The title comes first,
 * because the description takes its top from the title's box, and its bottom from the caller.
 * Closing keeps the popup alive through its removal, then lets go of it before running the
 * callback.
 */
#include "ui/PopupParts.h"

#include "platform/core/Utf8.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/ui/PopUpManager.h"

namespace zindo {

std::shared_ptr<fw::TextField> PopupParts::title(double panelWidth, const std::string& text,
                                                 const std::string& face, std::uint32_t colour) {
    auto field =
        std::make_shared<fw::TextField>(panelWidth * 0.8, 30, fw::utf8ToUpper(text), face, 30, colour);
    field->setName("titleTF");
    field->setHAlign(fw::TextField::HAlign::Center);
    field->setVAlign(fw::TextField::VAlign::Top);
    field->setAutoScale(true);
    field->setTouchable(false);
    // Centres the box, not the glyphs: on a 430 wide panel the box is 344 wide and starts at x =
    // 43.
    field->setX((panelWidth - field->boxWidth()) / 2);
    field->setY(10);
    return field;
}

std::shared_ptr<fw::TextField> PopupParts::description(double panelWidth, const fw::TextField& title,
                                                       double bottom, const std::string& text,
                                                       const std::string& face, std::uint32_t colour) {
    // Uses the box height, not the text's, so the description doesn't shift with the title's
    // wording.
    const double titleBottom = title.y() + title.boxHeight();
    // The 10 taken off is split by the y set below: with the title ending at 40 and `bottom` at
    // 270, the box is 220 high, starts at 45 and ends at 265. `bottom` must lie more than 10 below
    // the title for any height to remain.
    auto field = std::make_shared<fw::TextField>(panelWidth * 0.8, bottom - (titleBottom + 10), text, face,
                                                 18, colour);
    field->setName("descriptionTF");
    field->setHAlign(fw::TextField::HAlign::Center);
    field->setVAlign(fw::TextField::VAlign::Center);
    field->setAutoScale(true);
    field->setTouchable(false);
    field->setX((panelWidth - field->boxWidth()) / 2);
    field->setY(titleBottom + 5);
    return field;
}

void PopupParts::stack(fw::DisplayObjectContainer& popup, const std::shared_ptr<fw::DisplayObject>& panel,
                       const std::shared_ptr<fw::DisplayObject>& button,
                       const std::shared_ptr<fw::DisplayObject>& description,
                       const std::shared_ptr<fw::DisplayObject>& title) {
    // Later children draw over earlier ones, so the panel must go in first or it would cover the
    // rest.
    popup.addChild(panel);
    if (button) {
        popup.addChild(button);
    }
    popup.addChild(description);
    popup.addChild(title);
}

void PopupParts::closeThenCall(fw::DisplayObject& popup, std::function<void()> callback) {
    // Removal can drop the last other owner; this hold keeps the object valid until the removing
    // call has returned. It requires the popup to be owned by a shared_ptr.
    auto keep = popup.shared_from_this();
    // A popup shown as an ordinary child isn't known to the manager, so it is taken off its parent
    // instead.
    if (fw::PopUpManager::hasInstance() && fw::PopUpManager::instance().isPopUp(&popup)) {
        fw::PopUpManager::instance().removePopUp(&popup, true);
    } else {
        popup.removeFromParent(true);
    }
    // From here `popup` may be a dangling reference. Letting go first also means the callback can
    // open another popup without this one being held here.
    keep.reset();
    if (callback) {
        callback();
    }
}

}  // namespace zindo
