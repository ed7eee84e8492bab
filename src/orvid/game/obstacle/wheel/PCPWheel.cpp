/*
 * Draws a payable checkpoint as three pictures over the plain wheel and tells the hero when he
 * lands on it or leaves it. The bought flag read in the constructor decides which back picture
 * setBaseImage loads; initBaseImageDimension then centres and scales the three, and initWheel adds
 * them as children, so setBaseImage has to run before either. A later purchase swaps the back
 * picture in place.
 */
#include "orvid/game/obstacle/wheel/PCPWheel.h"

#include "Constants.h"
#include "game/core/physics/Player.h"

namespace zindo::orvid {

PCPWheel::PCPWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    pcpName_ = obstacleData_->getData().name;
    price_ = Constants::payableCheckpointPrice(pcpName_);
    // Without services in the context the wheel starts as not bought.
    isActivated_ = context.services != nullptr && context.services->isPCPActivated(pcpName_);
}

void PCPWheel::setBaseImage(const std::string& /*textureName*/) {
    // The texture asked for is ignored: the base is the same for both states, and the back picture
    // carries the difference.
    AWheel::setBaseImage("basicWheelBG");
    backTexture_ = isActivated_ ? "checkpointWheel_on" : "checkpointWheel_off";
    backImage_ = context().art->image(backTexture_);
    borderImage_ = context().art->image("checkpointWheel_banner");
    starImage_ = context().art->image("checkpointWheel_star");
}

void PCPWheel::initBaseImageDimension() {
    AWheel::initBaseImageDimension();
    const double s = getBaseScale();
    for (const auto& picture : {backImage_, borderImage_, starImage_}) {
        // A pivot at the middle makes the star spin in place instead of swinging around its
        // corner.
        picture->setPivot(picture->width() / 2, picture->height() / 2);
        picture->setScale(s);
    }
}

void PCPWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                         double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    // Later children are drawn over earlier ones, so the star ends up on top of the banner.
    addChild(backImage_);
    addChild(borderImage_);
    addChild(starImage_);
}

double PCPWheel::turnWheel(double time) {
    const double delta = AWheel::turnWheel(time);
    if (isActivated_ && starImage_) {
        starImage_->setRotation(starImage_->rotation() - delta);
    }
    return delta;
}

void PCPWheel::activate() {
    if (isActivated_) {
        return;
    }
    isActivated_ = true;
    backTexture_ = "checkpointWheel_on";
    auto on = context().art->image(backTexture_);
    if (backImage_) {
        // The new picture copies the old one's scale and position, so the swap does not shift
        // anything.
        on->setPivot(on->width() / 2, on->height() / 2);
        on->setScale(backImage_->scaleX());
        on->setPosition(backImage_->x(), backImage_->y());
        if (backImage_->parent() == this) {
            // The old picture's index is read while it is still a child; adding at the end would
            // cover the banner and the star.
            addChildAt(on, getChildIndex(backImage_.get()));
        }
        backImage_->removeFromParent(true);
    }
    backImage_ = on;
}

void PCPWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    // Other objects can stick too, but just a Player is told about the checkpoint, and not once
    // the wheel is destroyed.
    if (auto hero = std::dynamic_pointer_cast<Player>(object); hero && !isDestroyed()) {
        hero->stickOnPCP(std::static_pointer_cast<PCPWheel>(sharedObstacle()));
    }
}

void PCPWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    AWheel::eject(object, free);
    if (auto hero = std::dynamic_pointer_cast<Player>(object); hero && !isDestroyed()) {
        hero->PCPLeft(std::static_pointer_cast<PCPWheel>(sharedObstacle()));
    }
}

void PCPWheel::destroy() {
    for (auto* picture : {&backImage_, &borderImage_, &starImage_}) {
        if (*picture) {
            (*picture)->removeFromParent(true);
            // The emptied pointers are what turnWheel and activate test before touching a picture.
            picture->reset();
        }
    }
    AWheel::destroy();
}

}  // namespace zindo::orvid
