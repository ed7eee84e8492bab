#pragma once

#include <memory>

#include "platform/core/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace zindo {

// The engine's test card, shown until the game's own root takes over: a picture made from pixels,
// a quad that a tween moves back and forth, and a button that changes colour while it is touched and
// counts its taps in a row of pips.
class TestCard : public fw::Sprite {
public:
    // Lays itself out for a stage of that logical size; its animations run on `clock`.
    TestCard(double stageWidth, double stageHeight, fw::Juggler& clock);
    ~TestCard() override;

    // Builds the children and starts the tween (call once it is owned by a shared_ptr).
    void build();
    int taps() const { return taps_; }

private:
    void onButtonTouch(fw::Event& event);

    double width_;
    double height_;
    fw::Juggler& clock_;
    std::shared_ptr<fw::Image> picture_;
    std::shared_ptr<fw::Quad> mover_;
    std::shared_ptr<fw::Quad> button_;
    std::shared_ptr<fw::Sprite> pips_;
    int taps_ = 0;
};

}  // namespace zindo
