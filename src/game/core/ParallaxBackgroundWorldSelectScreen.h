#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace fw {
class Sprite;
}

namespace zindo {

class IGameArt;

// The backdrop strip of the story world select: every world has a panel one stage width wide, a back
// layer and a front layer, with a transition picture over each seam. The strip follows the carousel by
// a distance d (points, never negative) with an easing of its own: with k whole stage widths in d and
// f the fraction of the next one, the back layer stands at -S (k + f^3) and the front layer at
// -S (k + f^1.5), so both lag behind between pages (the back more) and meet the panel of world k at
// every whole page.
class ParallaxBackgroundWorldSelectScreen {
public:
    struct Positions {
        double background = 0;
        double foreground = 0;
    };

    // The view rectangle, level space and resize flag of the core's backdrop; the strip reads none.
    ParallaxBackgroundWorldSelectScreen(IGameArt& art, const fw::Rectangle& viewRect = {},
                                        const fw::Rectangle& levelSpace = {}, bool resize = false);
    ~ParallaxBackgroundWorldSelectScreen();

    // Builds the panels from each world's "worldBackground" plane list (in world order) and places the
    // strip at distance 0.
    void init(const std::vector<nlohmann::json>& worldBackgrounds);
    // Adds offset.x to the distance (never below 0) and moves both layers.
    void update(const fw::Point& offset);
    double distFrom0() const { return distFrom0_; }

    const std::shared_ptr<fw::Sprite>& getBackGround() const { return backGround_; }
    const std::shared_ptr<fw::Sprite>& getForeGround() const { return foreGround_; }
    void destroy();

    // The two layers' x for a distance on a stage `stageWidth` wide.
    static Positions positionsFor(double distance, double stageWidth);
    // The texture window (x, y, width, height in [0, 1]) that keeps a picture's proportions once scaled
    // by sx and sy: the width is cut when sy >= sx, else the height (from the top, the bottom edge kept).
    static fw::Rectangle keepProportionWindow(double sx, double sy);

private:
    IGameArt& art_;
    std::shared_ptr<fw::Sprite> backGround_;
    std::shared_ptr<fw::Sprite> foreGround_;
    double distFrom0_ = 0;
};

}  // namespace zindo
