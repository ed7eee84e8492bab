/*
 * Turns a centred picture by a frame listener that exists only between start and stop.
 */
#include "orvid/ui/LoadingWheel.h"

#include <cmath>
#include <numbers>

#include "orvid/ui/ShopArt.h"
#include "platform/display/Image.h"

namespace zindo::orvid {

LoadingWheel::LoadingWheel() {
    setName("loadingWheel");
    auto wheel = ShopArt::image("loading_wheel");
    // Shifted by half its size, the picture has its centre on the sprite's origin, the point it
    // rotates about.
    wheel->setX(-wheel->width() / 2);
    wheel->setY(-wheel->height() / 2);
    addChild(wheel);
    setTouchable(false);
    setVisible(false);
}

LoadingWheel::~LoadingWheel() = default;

void LoadingWheel::start(double secondsPerTurn) {
    // Drops the listener of an earlier start, so a restart changes the speed instead of adding a
    // second turn per frame.
    stop();
    secondsPerTurn_ = secondsPerTurn > 0 ? secondsPerTurn : 1;
    turning_ = true;
    setVisible(true);
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "turn"), [this](fw::Event& e) {
        const double turn = 2 * std::numbers::pi;
        // The event carries the passed seconds: at 3 s a turn, a 0.05 s frame adds 1/60 of a turn.
        // The fmod keeps the angle within one turn.
        setRotation(std::fmod(rotation() + turn * e.dataOr<double>(0.0) / secondsPerTurn_, turn));
    });
}

void LoadingWheel::stop() {
    removeEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "turn"));
    turning_ = false;
    setVisible(false);
}

}  // namespace zindo::orvid
