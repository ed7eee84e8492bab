#pragma once

#include <memory>

#include "game/core/AssetGameArt.h"
#include "game/core/ParallaxBackground.h"

namespace zindo::orvid {

namespace detail {
// Holds the art the landscape is drawn from, so that it is made before the backdrop that uses it.
struct MenuBackgroundArt {
    MenuBackgroundArt();
    std::unique_ptr<AssetGameArt> art;
};
}  // namespace detail

// The endless landscape behind the title and the map: land, mountains and clouds over a still sky, each
// plane bottom-aligned 10 points below the stage, the clouds drifting by themselves. Its user adds
// getBackGround() at the bottom of its display list and moves it with update() (the map, by its scroll)
// or advance() (the title, by the passed time).
class MenuBackground : private detail::MenuBackgroundArt, public ParallaxBackground {
public:
    // The speeds are those of a landscape moved by the point (5, 0) and drifting one step every frame of
    // a 60 frames a second display.
    static constexpr double REFERENCE_FRAME_RATE = 60.0;
    static constexpr double STEP_X = 5.0;

    // Reads the pictures from the application's asset manager.
    MenuBackground();

    // Moves the landscape by the passed time: STEP_X * REFERENCE_FRAME_RATE points a second (times each
    // plane's parallax).
    void advance(double seconds);
};

}  // namespace zindo::orvid
