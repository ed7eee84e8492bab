/*
 * Builds the story popup in dependency order: the panel gives the width and height, the title and
 * button are placed on it, and the description fills the room left between them. Textures come
 * from the assets with a plain colour as fallback, and the slicing adapts to textures smaller than
 * expected. Closing by tap or back key passes through the button's "triggered" event to
 * actionBtnTriggered(), and dispose() then releases the parts and the callback.
 */
#include "ui/Popup.h"

#include "Constants.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"
#include "ui/Button.h"
#include "ui/PopUpBackKey.h"
#include "ui/PopupParts.h"
#include "utils/Assets.h"
#include "utils/FM.h"

namespace zindo::story {

namespace {

constexpr std::uint32_t kTextColour = 0x352730;

// Covers both no asset manager and an unknown name; `w` and `h` size the fallback only, a found
// texture keeps its own size.
std::shared_ptr<fw::Texture> textureOr(const std::string& name, int w, int h) {
    if (Assets::assets()) {
        if (auto texture = Assets::assets()->getTexture(name)) {
            return texture;
        }
    }
    // A plain stand-in keeps the popup readable when its art is missing.
    return fw::Texture::fromColor(w, h, 0xFFF4E8D8);
}

}  // namespace

Popup::Popup(std::string title, std::string description, std::string btnLbl, Callback callback)
    : btnCallback_(std::move(callback)),
      title_(std::move(title)),
      description_(std::move(description)),
      btnLbl_(std::move(btnLbl)) {}

Popup::~Popup() = default;

std::shared_ptr<Popup> Popup::create(std::string title, std::string description, std::string btnLbl,
                                     Callback callback) {
    auto popup = std::make_shared<Popup>(std::move(title), std::move(description), std::move(btnLbl),
                                         std::move(callback));
    popup->build();
    return popup;
}

// Called from build() once the panel exists and before the other parts do, so an override must not
// reach for the title or button.
void Popup::setBgSize() {
    bgPopup_->setSize(250, 180);
}

void Popup::build() {
    // Keeps the parts from being added twice; since dispose() leaves the flag set, a disposed
    // popup stays empty.
    if (built_) {
        return;
    }
    built_ = true;
    auto panelTexture = textureOr("popup", 542, 382);
    // The centre slice ends at x = 50 + 442 = 492 and y = 50 + 282 = 332, which on the 542 x 382
    // fallback leaves 50 on each side.
    fw::Rectangle grid(50, 50, 442, 282);
    // A texture too small to hold that slice is cut in thirds instead: 300 x 150 gives a centre at
    // (100, 50) of 100 x 50.
    if (panelTexture->width() < grid.x + grid.width || panelTexture->height() < grid.y + grid.height) {
        grid = fw::Rectangle(panelTexture->width() / 3, panelTexture->height() / 3, panelTexture->width() / 3,
                             panelTexture->height() / 3);
    }
    bgPopup_ = std::make_shared<fw::Scale9Image>(panelTexture, grid);
    bgPopup_->setName("bgPopup");
    setBgSize();
    // Taken after setBgSize(), so these are the panel's set dimensions and not the texture's.
    const double bgW = bgPopup_->imageWidth();
    const double bgH = bgPopup_->imageHeight();
    const auto& fm = FM::instance();

    titleTF_ = PopupParts::title(bgW, title_, fm.getFont(Constants::FONT_REGULAR), kTextColour);

    if (!btnLbl_.empty()) {
        button_ = std::make_shared<Button>(nullptr, btnLbl_);
        button_->setName("actionButton");
        auto skinTexture = textureOr("btn_green", 320, 60);
        // The three-slice skin needs 48 + 224 = 272 of width for its left and middle parts; at 320
        // wide, 48 remain for the right. A narrower texture is used whole.
        if (skinTexture->width() >= 48 + 224) {
            button_->setUpSkin(std::make_shared<fw::Scale3Image>(skinTexture, 48, 224));
        } else {
            button_->setUpTexture(skinTexture);
        }
        const auto format = fm.textFormat(Constants::FONT_REGULAR, 15, kTextColour);
        button_->setFontName(format.font);
        button_->setFontSize(format.size);
        button_->setFontColor(format.color);
        button_->setSize(50, 30);
        // Font, skin and size are settled before the placement reads the width and height. At 50 x
        // 30 on the 250 x 180 panel the button stands at x = 100 and y = 180 - 30 - 10 = 140.
        button_->validate();
        button_->setX((bgW - button_->width()) / 2);
        button_->setY(bgH - button_->height() - 10);
        button_->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "actionBtnTriggered"),
                                  [this](fw::Event&) { actionBtnTriggered(); });
    }

    // The title's bottom is at 10 + 30 = 40, so with the button at 140 the description is 140 - 50
    // = 90 high; without a button it reaches towards the panel's bottom and is 180 - 50 = 130
    // high.
    descriptionTF_ = PopupParts::description(bgW, *titleTF_, button_ ? button_->y() : bgH, description_,
                                             fm.getFont(Constants::FONT_REGULAR), kTextColour);

    PopupParts::stack(*this, bgPopup_, button_, descriptionTF_, titleTF_);
}

void Popup::actionBtnTriggered() {
    // Passes a copy of the callback, as dispose() clears the member while the popup is being
    // closed.
    PopupParts::closeThenCall(*this, btnCallback_);
}

bool Popup::closeOnBackKey() {
    return PopUpBackKey::press(button_.get());
}

void Popup::dispose() {
    // Given `this` so the button drops its listener, which captures this popup's raw pointer,
    // before the button is let go.
    PopupParts::dropAll(this, bgPopup_, descriptionTF_, button_, titleTF_);
    btnCallback_ = {};
    fw::Sprite::dispose();
}

}  // namespace zindo::story
