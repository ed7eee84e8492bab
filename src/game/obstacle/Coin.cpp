/*
 * Flies an attracted coin toward its target and hands it to the hero on contact. follow arms the
 * flight, tick moves position_ one step at a time, and a taken coin no longer moves. The target is
 * held weakly, so if it disappears the coin stays where it is.
 */
#include "game/obstacle/Coin.h"

#include <cmath>

#include "game/core/physics/Player.h"

namespace zindo {

Coin::Coin(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AObstacle(std::move(obstacleData), context) {
    type_ = COIN;
    isDiamond_ = obstacleData_->getData().isDiamond;
}

void Coin::init(const fw::Point& position) {
    position_ = position;
}

void Coin::setBaseImage(const std::string& textureName) {
    clip_ = isDiamond_ ? context().art->clip(DIAMOND_TEXTURE_NAME, 24) : context().art->clip(textureName, 18);
    auto view = clip_->display();
    view->setPivot(view->width() / 2, view->height() / 2);
    addToClock(clip_);
    clip_->play();
    addChild(view);
}

void Coin::follow(const std::shared_ptr<StickablePhysicObject>& target) {
    target_ = target;
    hasTarget_ = true;
    speed_ = 3;
}

void Coin::hit(const std::shared_ptr<StickablePhysicObject>& /*target*/) {
    taken_ = true;
}

void Coin::tick(double /*time*/) {
    if (!hasTarget_ || taken_) {
        return;
    }
    auto target = target_.lock();
    if (!target) {
        return;
    }
    const fw::Point d = target->getPosition() - position_;
    const double length = d.length();
    auto hero = std::dynamic_pointer_cast<Player>(target);
    // Only a Player collects. With a radius of 12, contact starts below 10 + 12 = 22 units;
    // another kind of target is followed without being reached.
    if (length < COIN_RADIUS + target->getRadius() && hero) {
        hero->collectCoin(std::static_pointer_cast<Coin>(sharedObstacle()));
        taken_ = true;
        if (clip_) {
            clip_->display()->setVisible(false);
        }
        return;
    }
    // The speed grows before the move, so the first steps are 3.4 and 3.8 units. Dividing by the
    // length makes the step independent of distance, and a length of zero skips it.
    speed_ += 0.4;
    if (length > 0) {
        position_ = position_ + d * (speed_ / length);
    }
}

void Coin::destroy() {
    // The clip leaves the clock while its pointer is still held, then the base clears what
    // remains.
    target_.reset();
    if (clip_) {
        clip_->stop();
        removeFromClock(clip_.get());
        clip_->display()->removeFromParent(true);
        clip_.reset();
    }
    AObstacle::destroy();
}

}  // namespace zindo
