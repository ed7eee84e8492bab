/*
 * Lays out a strip of world panels as two root sprites, one for the back layer and one for the
 * front, with a per-world container in each root sharing the same x. A seam picture stands before
 * the first world and after each following one. init only adds children, so it is meant to run
 * once per object, before the first update. After that update gathers scrolling into distFrom0_,
 * asks positionsFor for the two x values and moves just the roots, so the pictures inside them
 * stay as built.
 */
#include "game/core/ParallaxBackgroundWorldSelectScreen.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Constants.h"
#include "game/core/IGameArt.h"
#include "game/core/ParallaxBackground.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace zindo {

ParallaxBackgroundWorldSelectScreen::ParallaxBackgroundWorldSelectScreen(IGameArt& art, const fw::Rectangle&,
                                                                         const fw::Rectangle&, bool)
    : art_(art), backGround_(std::make_shared<fw::Sprite>()), foreGround_(std::make_shared<fw::Sprite>()) {
    backGround_->setName("worldStripBack");
    foreGround_->setName("worldStripFront");
}

ParallaxBackgroundWorldSelectScreen::~ParallaxBackgroundWorldSelectScreen() = default;

// Works from the distance alone and keeps no state. On a stage 480 wide, a distance of 600 gives k
// = 1, r = 120 and f = 0.25, so the back stands at -(480 + 120 * 0.0625) = -487.5 and the front at
// -(480 + 120 * 0.5) = -540.
ParallaxBackgroundWorldSelectScreen::Positions ParallaxBackgroundWorldSelectScreen::positionsFor(
    double distance, double stageWidth) {
    const double d = std::max(0.0, distance);
    // Without a width there is no page to divide by, so both layers stay at 0.
    if (stageWidth <= 0) {
        return {};
    }
    const double k = std::trunc(d / stageWidth);
    const double r = d - k * stageWidth;
    const double f = r / stageWidth;
    return {-(k * stageWidth + r * f * f), -(k * stageWidth + r * std::sqrt(f))};
}

fw::Rectangle ParallaxBackgroundWorldSelectScreen::keepProportionWindow(double sx, double sy) {
    // The negated tests also catch NaN, which would pass a plain sx <= 0 check.
    if (!(sx > 0) || !(sy > 0)) {
        return fw::Rectangle(0, 0, 1, 1);
    }
    if (sy >= sx) {
        return fw::Rectangle(0, 0, sx / sy, 1);
    }
    // With sx = 2 and sy = 1 the height becomes 0.5 and the window is (0, 0.5, 1, 0.5).
    const double h = sy / sx;
    return fw::Rectangle(0, 1 - h, 1, h);
}

void ParallaxBackgroundWorldSelectScreen::init(const std::vector<nlohmann::json>& worldBackgrounds) {
    const double S = Constants::STAGE_WIDTH;
    const double H = Constants::STAGE_HEIGHT;
    auto transition = [this](double x) {
        auto picture = art_.image("bg_world_transition");
        // The pivot at half the width centres the picture on the seam's x.
        picture->setPivotX(picture->width() / 2);
        picture->setX(x);
        picture->setTouchable(false);
        return picture;
    };
    backGround_->addChild(transition(0));
    double x0 = 0;
    for (const auto& planes : worldBackgrounds) {
        auto back = std::make_shared<fw::Sprite>();
        auto front = std::make_shared<fw::Sprite>();
        if (planes.is_array()) {
            // Each picture goes in at index 0 of its layer, so the first listed plane ends up
            // frontmost. Entries without a string texture name are passed over.
            for (const auto& plane : planes) {
                if (!plane.is_object() || !plane.contains("textureName") ||
                    !plane["textureName"].is_string()) {
                    continue;
                }
                const std::string name = plane["textureName"].get<std::string>();
                auto picture = ParallaxBackground::getImage(art_, name);
                const double naturalW = picture->width();
                const double naturalH = picture->height();
                const bool sticked = plane.value("sticked", false);
                const bool isForeground = plane.value("isForeground", false);
                if (naturalW > 0) {
                    picture->setWidth(S);
                }
                // A sticked picture keeps its own height and rests on the stage's bottom edge; the
                // others are stretched to the full stage height.
                if (sticked) {
                    picture->setY(H - picture->height());
                } else if (naturalH > 0) {
                    picture->setHeight(H);
                }
                if (name.rfind("home", 0) != 0) {
                    // Only an opaque picture (the worlds file marks it) may skip blending: the others
                    // have transparent parts that would come out black.
                    if (!isForeground && plane.contains("noBlend")) {
                        picture->setBlendMode(fw::BlendMode::None);
                    }
                    // The scales left by the stretching above decide the window, so this has to
                    // follow the width and height changes.
                    if (auto* image = dynamic_cast<fw::Image*>(picture.get())) {
                        image->setTexCoordWindow(keepProportionWindow(picture->scaleX(), picture->scaleY()));
                    }
                }
                (isForeground ? front : back)->addChildAt(picture, 0);
            }
        }
        back->setX(x0);
        front->setX(x0);
        const double width = back->width();
        // A world with no back pictures still takes one stage width, so the next panel does not
        // land on top of it.
        x0 += width > 0 ? width : S;
        // Panels go in at the bottom and seam pictures on top, so each seam covers the two panels
        // it joins.
        backGround_->addChildAt(back, 0);
        backGround_->addChild(transition(x0));
        foreGround_->addChild(front);
    }
    update(fw::Point(0, 0));
}

void ParallaxBackgroundWorldSelectScreen::update(const fw::Point& offset) {
    // The clamp applies to the running total, so an overshoot is forgotten: from 30, an offset of
    // -50 gives 0, and a following +10 gives 10.
    distFrom0_ = std::max(0.0, distFrom0_ + offset.x);
    const auto at = positionsFor(distFrom0_, Constants::STAGE_WIDTH);
    backGround_->setX(at.background);
    foreGround_->setX(at.foreground);
}

void ParallaxBackgroundWorldSelectScreen::destroy() {
    if (backGround_) {
        backGround_->removeFromParent(true);
    }
    if (foreGround_) {
        foreGround_->removeFromParent(true);
    }
}

}  // namespace zindo
