#pragma once

#include <memory>
#include <string>

#include "renderers/CircleItemRenderer.h"

namespace fw {
class Image;
class TextField;
}  // namespace fw

namespace zindo::story {

// A world card of the world select carousel: the card picture, the world's name and its completion.
// Every card is CARD_SIZE x CARD_SIZE points whatever picture it shows (or lacks). An available world
// shows its name in its colour and takes touches; any other shows the coming-soon text and takes none.
// The data is a StoryController::WorldCard.
class WorldItemRenderer : public CircleItemRenderer {
public:
    static constexpr double CARD_SIZE = 220;
    static constexpr double CIRCLE_INSET = 23;

    WorldItemRenderer();
    ~WorldItemRenderer() override;

    // The completion text last shown ("" when none).
    const std::string& label() const { return label_; }
    fw::TextField* worldNameTF() const { return worldNameTF_.get(); }
    fw::TextField* itemLabel() const { return itemLabel_.get(); }
    fw::Image* picture() const { return picture_.get(); }

    // Setting it true always reports "change"; false only when it was true.
    void setIsSelected(bool selected) override;
    void dispose() override;

protected:
    void initialize() override;
    void commitData() override;
    void layoutChildren() override;
    void select() override;

private:
    std::shared_ptr<fw::Image> picture_;
    std::shared_ptr<fw::TextField> worldNameTF_;
    std::shared_ptr<fw::TextField> itemLabel_;
    std::string label_;
};

}  // namespace zindo::story
