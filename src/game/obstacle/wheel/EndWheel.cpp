/*
 * Shows a door, a princess and a balcony on a wheel, and calls win on a Player that sticks to it.
 * initWheel stacks the pictures from back to front and starts the idle clip. After the win, stick
 * swaps the idle clip for a frightened one and lights a fire behind the other pictures, once only.
 */
#include "game/obstacle/wheel/EndWheel.h"

#include "game/core/physics/Player.h"

namespace zindo {

EndWheel::EndWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {}

void EndWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("endWheelBG");
    door_ = context().art->image("endWheelDoor");
    balcony_ = context().art->image("endWheelBalcony");
    princess_ = context().art->clip("princess_idle", 18);
    princess_->setLoop(true);
}

void EndWheel::placeCentred(const std::shared_ptr<fw::DisplayObject>& picture, double y) {
    picture->setPivot(picture->width() / 2, picture->height() / 2);
    picture->setScale(getBaseScale());
    picture->setY(y);
}

void EndWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                         double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    placeCentred(door_, 0);
    // y grows downward, so a negative value lifts the princess: a radius of 90 puts her at -10 and
    // the balcony at 45. Dividing by 9.0 avoids integer division.
    placeCentred(princess_->display(), -radius / 9.0);
    placeCentred(balcony_, radius / 2.0);
    addChild(door_);
    addChild(princess_->display());
    addChild(balcony_);
    addToClock(princess_);
    princess_->play();
}

void EndWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    auto hero = std::dynamic_pointer_cast<Player>(object);
    if (!hero || isDestroyed()) {
        return;
    }
    hero->win();
    // Tested again in case win led to this wheel being destroyed, which would leave the pictures
    // null; won_ keeps a later touch from starting the scene twice.
    if (isDestroyed() || won_) {
        return;
    }
    won_ = true;
    const double s = getBaseScale();
    if (princess_) {
        removeFromClock(princess_.get());
        princess_->stop();
        princess_->display()->removeFromParent(true);
    }
    princess_ = context().art->clip("princess_afraid", 12);
    princess_->setLoop(false);
    placeCentred(princess_->display(), -2.0 * radius_ / 9);
    // Taking the balcony's index puts the new clip just behind it and in front of the door, where
    // the idle one was.
    addChildAt(princess_->display(), getChildIndex(balcony_.get()));
    addToClock(princess_);
    princess_->play();

    fireAnimation_ = context().art->clip("fireTNT", 10);
    fireAnimation_->setLoop(true);
    auto fire = fireAnimation_->display();
    fire->setPivot(fire->width() * 0.5, fire->height() * 0.69);
    fire->setScale(s * FIRE_SCALE);
    addChildAt(fire, 0);
    addToClock(fireAnimation_);
    fireAnimation_->play();
}

void EndWheel::destroy() {
    if (door_) {
        door_->removeFromParent(true);
        door_.reset();
    }
    for (auto* clip : {&fireAnimation_, &princess_}) {
        // Either clip may be null: the fire exists only after a win.
        if (*clip) {
            (*clip)->stop();
            removeFromClock(clip->get());
            (*clip)->display()->removeFromParent(true);
            clip->reset();
        }
    }
    if (balcony_) {
        balcony_->removeFromParent(true);
        balcony_.reset();
    }
    AWheel::destroy();
}

}  // namespace zindo
