/*
 * Builds the login's message popup on top of BasePopup: the constructor hands over texts and
 * textures, then create runs build and style on the finished object.
 */
#include "orvid/services/facebook/FacebookPopup.h"

#include "Constants.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "utils/Assets.h"

namespace zindo::orvid {

namespace {
// Gives nullptr while there is no asset manager, so the popup can be constructed without one.
std::shared_ptr<fw::Texture> texture(const char* name) {
    const auto& assets = Assets::assets();
    return assets ? assets->getTexture(name) : nullptr;
}
}  // namespace

// The label is copied by value_or, not moved, so the later test still sees whether one was given.
// Only a missing label leaves out the button texture; an empty string keeps it.
FacebookPopup::FacebookPopup(std::string title, std::string description, std::optional<std::string> btnLbl,
                             Callback btnCallback)
    : BasePopup(std::move(title), std::move(description), btnLbl.value_or(""), std::move(btnCallback),
                texture("bg_popup"), btnLbl ? texture("btn_blue") : nullptr) {
    setName("FacebookPopup");
}

std::shared_ptr<FacebookPopup> FacebookPopup::create(std::string title, std::string description,
                                                     std::optional<std::string> btnLbl,
                                                     Callback btnCallback) {
    auto popup = std::make_shared<FacebookPopup>(std::move(title), std::move(description), std::move(btnLbl),
                                                 std::move(btnCallback));
    // Building waits until construction is over, when virtual calls reach this class's setBgSize.
    // Styling follows, as it skips parts that do not exist yet.
    popup->build();
    popup->style();
    return popup;
}

// The background must already exist, as it is not checked here.
void FacebookPopup::setBgSize() {
    bgPopup_->setWidth(300);
    bgPopup_->setHeight(200);
}

void FacebookPopup::style() {
    if (titleTF_) {
        titleTF_->setFontName(Constants::FONT_SMALL_TITLE);
        titleTF_->setColor(0xFFFFFF);
    }
    if (descriptionTF_) {
        descriptionTF_->setFontName(Constants::FONT_REGULAR);
    }
    if (button_) {
        button_->setFontName(Constants::FONT_REGULAR);
        button_->setFontColor(0xFFFFFF);
    }
}

// Without a description field the new text is dropped.
void FacebookPopup::updateDescription(const std::string& text) {
    if (descriptionTF_) {
        descriptionTF_->setText(text);
    }
}

}  // namespace zindo::orvid
