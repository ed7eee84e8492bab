#include "ui/Popup.h"

#include "Constants.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Event.h"
#include "platform/core/Utf8.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"
#include "ui/Button.h"
#include "utils/Assets.h"
#include "utils/FM.h"

namespace zindo::story {

namespace {

constexpr std::uint32_t kTextColour = 0x352730;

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
    : btnCallback(std::move(callback)),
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

void Popup::setBgSize() {
    bgPopup->setSize(250, 180);
}

void Popup::build() {
    if (built_) {
        return;
    }
    built_ = true;
    auto panelTexture = textureOr("popup", 542, 382);
    fw::Rectangle grid(50, 50, 442, 282);
    if (panelTexture->width() < grid.x + grid.width || panelTexture->height() < grid.y + grid.height) {
        grid = fw::Rectangle(panelTexture->width() / 3, panelTexture->height() / 3, panelTexture->width() / 3,
                             panelTexture->height() / 3);
    }
    bgPopup = std::make_shared<fw::Scale9Image>(panelTexture, grid);
    bgPopup->setName("bgPopup");
    setBgSize();
    const double bgW = bgPopup->imageWidth();
    const double bgH = bgPopup->imageHeight();
    const auto& fm = FM::instance();

    titleTF = std::make_shared<fw::TextField>(bgW * 0.8, 30, fw::utf8ToUpper(title_),
                                              fm.getFont(Constants::FONT_REGULAR), 30, kTextColour);
    titleTF->setName("titleTF");
    titleTF->setHAlign(fw::TextField::HAlign::Center);
    titleTF->setVAlign(fw::TextField::VAlign::Top);
    titleTF->setAutoScale(true);
    titleTF->setTouchable(false);
    titleTF->setX((bgW - titleTF->boxWidth()) / 2);
    titleTF->setY(10);

    if (!btnLbl_.empty()) {
        button = std::make_shared<Button>(nullptr, btnLbl_);
        button->setName("actionButton");
        auto skinTexture = textureOr("btn_green", 320, 60);
        if (skinTexture->width() >= 48 + 224) {
            button->setUpSkin(std::make_shared<fw::Scale3Image>(skinTexture, 48, 224));
        } else {
            button->setUpTexture(skinTexture);
        }
        const auto format = fm.textFormat(Constants::FONT_REGULAR, 15, kTextColour);
        button->setFontName(format.font);
        button->setFontSize(format.size);
        button->setFontColor(format.color);
        button->setSize(50, 30);
        button->validate();
        button->setX((bgW - button->width()) / 2);
        button->setY(bgH - button->height() - 10);
        button->addEventListener(fw::Event::TRIGGERED, fw::ListenerKey(this, "actionBtnTriggered"),
                                 [this](fw::Event&) { actionBtnTriggered(); });
    }

    const double titleBottom = titleTF->y() + titleTF->boxHeight();
    const double bottom = button ? button->y() : bgH;
    descriptionTF = std::make_shared<fw::TextField>(bgW * 0.8, bottom - (titleBottom + 10), description_,
                                                    fm.getFont(Constants::FONT_REGULAR), 18, kTextColour);
    descriptionTF->setName("descriptionTF");
    descriptionTF->setHAlign(fw::TextField::HAlign::Center);
    descriptionTF->setVAlign(fw::TextField::VAlign::Center);
    descriptionTF->setAutoScale(true);
    descriptionTF->setTouchable(false);
    descriptionTF->setX((bgW - descriptionTF->boxWidth()) / 2);
    descriptionTF->setY(titleBottom + 5);

    addChild(bgPopup);
    if (button) {
        addChild(button);
    }
    addChild(descriptionTF);
    addChild(titleTF);
}

void Popup::actionBtnTriggered() {
    // Removing the popup disposes it: the callback is taken first and nothing of it is used after.
    auto callback = btnCallback;
    auto keep = shared_from_this();
    if (fw::PopUpManager::hasInstance() && fw::PopUpManager::instance().isPopUp(this)) {
        fw::PopUpManager::instance().removePopUp(this, true);
    } else {
        removeFromParent(true);
    }
    keep.reset();
    if (callback) {
        callback();
    }
}

void Popup::dispose() {
    if (bgPopup) {
        bgPopup->removeFromParent(true);
        bgPopup.reset();
    }
    if (descriptionTF) {
        descriptionTF->removeFromParent(true);
        descriptionTF.reset();
    }
    if (button) {
        button->removeEventListenersOf(this);
        button->removeFromParent(true);
        button.reset();
    }
    if (titleTF) {
        titleTF->removeFromParent(true);
        titleTF.reset();
    }
    btnCallback = {};
    fw::Sprite::dispose();
}

}  // namespace zindo::story
