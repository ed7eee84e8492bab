/*
 * Lays out a modal alert once, in the constructor, and passes on a single answer. The veil goes in
 * first and the panel above it, with positions computed from the constants, the stage size and the
 * number of labels. Button presses arrive through choose, dismissals through cancel, and both
 * share answered_. Answering does not remove the panel; whoever set the callbacks has to do that.
 */
#include "platform/ui/AlertPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Image.h"
#include "platform/ui/Scale9Image.h"

namespace fw {

namespace {

// Stacks a face over a lip of the same size that is shifted down by lip. With faceY 0 the lowest
// lip units stay visible; with faceY equal to lip the face hides the lip completely, which gives
// the pressed look.
std::shared_ptr<Sprite> lippedSkin(double width, double height, double lip, std::uint32_t face,
                                   std::uint32_t lipColor, double faceY) {
    auto skin = std::make_shared<Sprite>();
    auto under = std::make_shared<Quad>(width, height, lipColor);
    under->setY(lip);
    skin->addChild(under);
    auto top = std::make_shared<Quad>(width, height, face);
    top->setY(faceY);
    skin->addChild(top);
    return skin;
}

}  // namespace

AlertPanel::AlertPanel(const AlertRequest& request, const PanelStyle& style, double stageWidth,
                       double stageHeight)
    : request_(request) {
    setName("alertPanel");
    veil_ = std::make_shared<Quad>(stageWidth, stageHeight, style.veilColor);
    veil_->setAlpha(style.veilAlpha);
    veil_->setName("alertVeil");
    addChild(veil_);

    std::vector<std::string> labels = request.buttons;
    if (labels.empty()) {
        labels.push_back("OK");
    }
    // A stage 320 wide gives a panel of 292; from 408 upwards the panel stays at 380.
    panelWidth_ = std::min(MAX_PANEL_WIDTH, stageWidth - 2 * PADDING);
    // Adds up to 40 + 14 + 90 + 14 + 40 + 3 + 14 = 215, whatever the message length; longer text
    // has to fit the fixed box through auto scaling.
    panelHeight_ = HEADER_HEIGHT + PADDING + MESSAGE_HEIGHT + PADDING + BUTTON_HEIGHT + BUTTON_LIP + PADDING;

    panel_ = std::make_shared<Sprite>();
    panel_->setName("alertBody");
    panel_->setX(std::round((stageWidth - panelWidth_) / 2));
    panel_->setY(std::round((stageHeight - panelHeight_) / 2));
    panel_->addChild(makePanel(style, panelWidth_, panelHeight_));

    title_ = std::make_shared<TextField>(panelWidth_ - 2 * PADDING, HEADER_HEIGHT - 6, request.title,
                                         style.fontName, style.titleSize, style.titleColor);
    title_->setHAlign(TextField::HAlign::Center);
    title_->setVAlign(TextField::VAlign::Center);
    title_->setAutoScale(true);
    title_->setTouchable(false);
    title_->setX(PADDING);
    title_->setY(3);
    panel_->addChild(title_);

    message_ = std::make_shared<TextField>(panelWidth_ - 2 * PADDING, MESSAGE_HEIGHT, request.message,
                                           style.fontName, style.messageSize, style.messageColor);
    message_->setHAlign(TextField::HAlign::Center);
    message_->setVAlign(TextField::VAlign::Center);
    message_->setAutoScale(true);
    message_->setTouchable(false);
    message_->setX(PADDING);
    message_->setY(HEADER_HEIGHT + PADDING);
    panel_->addChild(message_);

    const double gap = 10;
    const double count = static_cast<double>(labels.size());
    const double available = panelWidth_ - 2 * PADDING;
    // On a 380 panel 352 is available: two buttons would get 171 each and are capped at 150, while
    // three get about 110.7 and fill the row. Many labels on a narrow stage shrink the buttons
    // further, as there is no lower limit.
    const double buttonWidth = std::min(150.0, (available - (count - 1) * gap) / count);
    const double rowWidth = count * buttonWidth + (count - 1) * gap;
    // Centres the row: two buttons of 150 with a gap of 10 take 310, so the first starts at 14 +
    // 21 = 35.
    double x = std::round(PADDING + (available - rowWidth) / 2);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto button = makeButton(style, labels[i], buttonWidth);
        button->setName("alertButton" + std::to_string(i));
        button->setX(x);
        button->setY(panelHeight_ - PADDING - BUTTON_HEIGHT - BUTTON_LIP);
        // Captured by value, so each listener keeps its own position after the loop moves on.
        const int index = static_cast<int>(i);
        button->addEventListener(Event::TRIGGERED, ListenerKey(this, "button"),
                                 [this, index](Event&) { choose(index); });
        panel_->addChild(button);
        buttons_.push_back(button);
        x += buttonWidth + gap;
    }
    addChild(panel_);
}

AlertPanel::~AlertPanel() = default;

std::shared_ptr<DisplayObject> AlertPanel::makePanel(const PanelStyle& style, double width,
                                                     double height) const {
    // The texture needs its grid to be stretched without distorting the borders; if either is
    // missing, the panel is drawn from plain quads.
    if (style.panelTexture && style.panelGrid) {
        auto image = std::make_shared<Scale9Image>(style.panelTexture, *style.panelGrid);
        image->setSize(width, height);
        image->setTouchable(true);
        return image;
    }
    const double outline = 2;
    auto panel = std::make_shared<Sprite>();
    // The outline is a full-size quad whose edge stays visible because the body above it is inset
    // by 2 on each side. The header must follow the body or it would be covered.
    panel->addChild(std::make_shared<Quad>(width, height, style.outlineColor));
    auto body = std::make_shared<Quad>(width - 2 * outline, height - 2 * outline, style.panelColor);
    body->setX(outline);
    body->setY(outline);
    panel->addChild(body);
    auto header = std::make_shared<Quad>(width - 2 * outline, HEADER_HEIGHT - outline, style.headerColor);
    header->setX(outline);
    header->setY(outline);
    panel->addChild(header);
    auto rule = std::make_shared<Quad>(width - 2 * outline, outline, style.outlineColor);
    rule->setY(HEADER_HEIGHT);
    rule->setX(outline);
    panel->addChild(rule);
    return panel;
}

std::shared_ptr<Button> AlertPanel::makeButton(const PanelStyle& style, const std::string& label,
                                               double width) const {
    auto button = std::make_shared<Button>();
    if (style.buttonTexture) {
        auto up = std::make_shared<Image>(style.buttonTexture);
        up->setWidth(width);
        up->setHeight(BUTTON_HEIGHT + BUTTON_LIP);
        // No down skin is set here, so Button reuses this one when pressed and shrinks it to 0.9.
        // The lipped variant has a down skin and keeps its full scale.
        button->setUpSkin(up);
    } else {
        // A face on a darker lip; pressed, the face drops onto its lip.
        button->setUpSkin(
            lippedSkin(width, BUTTON_HEIGHT, BUTTON_LIP, style.buttonColor, style.buttonLipColor, 0));
        button->setDownSkin(lippedSkin(width, BUTTON_HEIGHT, BUTTON_LIP, style.buttonColor,
                                       style.buttonLipColor, BUTTON_LIP));
    }
    button->setLabel(label);
    // The box covers the face in its raised position, leaving out the lip. It does not move with
    // the pressed face, so the label stays still.
    button->setLabelBox(Rectangle(6, 2, width - 12, BUTTON_HEIGHT - 4));
    button->setFontName(style.fontName);
    button->setFontSize(style.buttonSize);
    button->setFontColor(style.buttonLabelColor);
    button->labelField().setAutoScale(true);
    return button;
}

Rectangle AlertPanel::panelBounds() const {
    return Rectangle(panel_->x(), panel_->y(), panelWidth_, panelHeight_);
}

void AlertPanel::choose(int index) {
    if (answered_ || index < 0 || index >= numButtons()) {
        return;
    }
    // Set before the callback runs, so a press or cancel made from inside it is ignored.
    answered_ = true;
    // The answer may take this panel off the stage: it and the callback stay alive until it returns.
    const auto keep = weak_from_this().lock();
    // A copy is called because the callback may clear or replace onChosen while it is running.
    const auto callback = onChosen;
    if (callback) {
        callback(index);
    }
}

void AlertPanel::cancel() {
    if (answered_) {
        return;
    }
    answered_ = true;
    // Guards the panel as in choose, since a cancel may release its last owner too. A panel not
    // held by a shared_ptr gives an empty keep and is not protected.
    const auto keep = weak_from_this().lock();
    const auto callback = onCancelled;
    if (callback) {
        callback();
    }
}

}  // namespace fw
