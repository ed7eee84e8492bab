/*
 * Shows a world as a round card with a picture, a name and a label line. initialize() builds the
 * three parts once and commitData() refills them from the card's data, which also decides whether
 * the card takes touches. Selection differs from the other tiles: select() and setIsSelected()
 * together let a tap on an already selected card be heard again, as a change event.
 */
#include "renderers/WorldItemRenderer.h"

#include "Constants.h"
#include "assets/StoryAssets.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/ui/List.h"
#include "story/StoryController.h"
#include "utils/FM.h"
#include "utils/T.h"

namespace zindo::story {

WorldItemRenderer::WorldItemRenderer() : CircleItemRenderer(CIRCLE_INSET) {
    setName("worldCard");
}

WorldItemRenderer::~WorldItemRenderer() = default;

void WorldItemRenderer::initialize() {
    setSize(CARD_SIZE, CARD_SIZE);
    picture_ = StoryAssets::imageOrBlank("btn_world_forest", CARD_SIZE, CARD_SIZE);
    picture_->setWidth(CARD_SIZE);
    picture_->setHeight(CARD_SIZE);
    picture_->setTouchable(false);
    addChild(picture_);
    const std::string font = FM::instance().getFont(Constants::FONT_REGULAR);
    worldNameTF_ = std::make_shared<fw::TextField>(150, 70, "", font, 36, 0xFFFFFF);
    worldNameTF_->setName("worldNameTF");
    worldNameTF_->setHAlign(fw::TextField::HAlign::Center);
    worldNameTF_->setVAlign(fw::TextField::VAlign::Center);
    worldNameTF_->setAutoScale(true);
    worldNameTF_->setTouchable(false);
    addChild(worldNameTF_);
    itemLabel_ = std::make_shared<fw::TextField>(135, 40, "", font, 26, 0xFFFFFF);
    itemLabel_->setName("itemLabel");
    itemLabel_->setHAlign(fw::TextField::HAlign::Center);
    itemLabel_->setVAlign(fw::TextField::VAlign::Center);
    itemLabel_->setAutoScale(true);
    itemLabel_->setTouchable(false);
    addChild(itemLabel_);
}

void WorldItemRenderer::commitData() {
    auto card = data().as<StoryController::WorldCard>();
    // Without data the card loses both texts and takes no touches, so an empty tile cannot be
    // selected.
    if (!card) {
        worldNameTF_->setText("");
        itemLabel_->setText("");
        label_.clear();
        setTouchable(false);
        return;
    }
    // A card opens only with both a name and the available flag. Otherwise it shows the translated
    // "WORLD_SOON" text, even if it has a name, and ignores touches.
    const bool open = !card->worldName.empty() && card->available;
    worldNameTF_->setText(T::instance().trans(open ? card->worldName : "WORLD_SOON"));
    worldNameTF_->setColor(card->labelColor);
    setTouchable(open);
    if (!card->label.empty()) {
        itemLabel_->setText(card->label);
        itemLabel_->setColor(card->labelColor);
        // label_ follows the text on the card and is cleared with it in the other branches, so the
        // two agree after each commit.
        label_ = card->label;
    } else {
        itemLabel_->setText("");
        label_.clear();
    }
    if (!card->texture.empty()) {
        if (auto texture = StoryAssets::texture(card->texture)) {
            picture_->setTexture(texture);
        }
    }
    // The card keeps its size whatever picture it shows.
    picture_->setWidth(CARD_SIZE);
    picture_->setHeight(CARD_SIZE);
}

void WorldItemRenderer::layoutChildren() {
    const double w = actualWidth();
    // Centring uses the text boxes' widths, not the length of the words, so a new text does not
    // shift them. On a 200-wide card the 150-wide name box starts at x 25 and the 135-wide label
    // box at 5 + 32.5 = 37.5.
    worldNameTF_->setPosition((w - worldNameTF_->boxWidth()) / 2, 75);
    itemLabel_->setPosition(5 + (w - itemLabel_->boxWidth()) / 2, 140);
}

void WorldItemRenderer::setIsSelected(bool selected) {
    if (selected) {
        // Selecting a selected card changes no state, so the event is sent by hand and the base
        // setter is skipped. Deselecting and first selections go to the base.
        if (isSelected()) {
            dispatchEventWith(fw::Event::CHANGE);
            return;
        }
    }
    AItemRenderer::setIsSelected(selected);
}

// Unlike the base version, this does not return early on a selected card: the call has to reach
// setIsSelected() for the repeated tap to send its event.
void WorldItemRenderer::select() {
    setIsSelected(true);
    if (owner() != nullptr) {
        owner()->setSelectedIndex(index());
    }
}

void WorldItemRenderer::dispose() {
    // The checks allow a dispose() before initialize() has built the parts, and a second dispose()
    // after the first.
    if (picture_) {
        picture_->removeFromParent(true);
        picture_.reset();
    }
    if (itemLabel_) {
        itemLabel_->removeFromParent(true);
        itemLabel_.reset();
    }
    if (worldNameTF_) {
        worldNameTF_->removeFromParent(true);
        worldNameTF_.reset();
    }
    CircleItemRenderer::dispose();
}

}  // namespace zindo::story
