/*
 * Sets up the menu's parallax planes and moves them by elapsed time. The art is built first, from
 * the application's assets, then the parallax base that draws from it, and last the planes are
 * loaded by init.
 */
#include "orvid/ui/MenuBackground.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "utils/Assets.h"

namespace zindo::orvid {

namespace detail {

MenuBackgroundArt::MenuBackgroundArt() {
    const auto& assets = Assets::assets();
    if (!assets) {
        // Thrown from the first base, so no ParallaxBackground is ever built on missing art.
        throw std::logic_error("The menu background needs the application's assets");
    }
    art = std::make_unique<AssetGameArt>(*assets);
}

}  // namespace detail

namespace {

std::shared_ptr<const fw::Rectangle> menuView() {
    return std::make_shared<const fw::Rectangle>(0, 20, Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT);
}

nlohmann::json menuPlanes() {
    return nlohmann::json::parse(R"([
        {"textureName": "bg_cloud", "parallax": 0.075, "speedX": -2, "offset": 270, "sticked": true},
        {"textureName": "bg_land", "parallax": 0.15, "speedX": 0, "offset": 0, "sticked": true},
        {"textureName": "bg_mountain", "parallax": 0.05, "speedX": 0, "offset": 185, "sticked": true},
        {"textureName": "bg_sky", "parallax": 0, "speedX": 0, "offset": 0, "sticked": true, "noBlend": true}
    ])");
}

}  // namespace

// Bases are constructed in the order the class lists them, which is what makes *art valid here;
// swapping them in the header would dereference an unset pointer.
MenuBackground::MenuBackground()
    : detail::MenuBackgroundArt(),
      ParallaxBackground(*art, menuView(),
                         fw::Rectangle(0, 0, Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT), true,
                         Constants::STAGE_WIDTH, Constants::STAGE_HEIGHT) {
    setDriftRate(REFERENCE_FRAME_RATE);
    init(menuPlanes());
}

void MenuBackground::advance(double seconds) {
    if (seconds > 0) {
        // Half a second gives 5 * 60 * 0.5 = 150 points, of which bg_land at parallax 0.15 moves
        // 22.5. A zero or negative time moves nothing.
        update(fw::Point(STEP_X * REFERENCE_FRAME_RATE * seconds, 0));
    }
}

}  // namespace zindo::orvid
