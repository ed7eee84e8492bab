#include "game/obstacle/wheel/EndWheel.h"

#include "game/core/physics/Player.h"

namespace zindo {

EndWheel::EndWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {}

void EndWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("endWheelBG");
    _door = context().art->image("endWheelDoor");
    _balcony = context().art->image("endWheelBalcony");
    _princess = context().art->clip("princess_idle", 18);
    _princess->setLoop(true);
}

void EndWheel::placeCentred(const std::shared_ptr<fw::DisplayObject>& picture, double y) {
    picture->setPivot(picture->width() / 2, picture->height() / 2);
    picture->setScale(getBaseScale());
    picture->setY(y);
}

void EndWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                         double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    placeCentred(_door, 0);
    placeCentred(_princess->display(), -radius / 9.0);
    placeCentred(_balcony, radius / 2.0);
    addChild(_door);
    addChild(_princess->display());
    addChild(_balcony);
    addToClock(_princess);
    _princess->play();
}

void EndWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    auto hero = std::dynamic_pointer_cast<Player>(object);
    if (!hero || isDestroyed()) {
        return;
    }
    hero->win();
    if (isDestroyed() || _won) {
        return;
    }
    _won = true;
    const double s = getBaseScale();
    if (_princess) {
        removeFromClock(_princess.get());
        _princess->stop();
        _princess->display()->removeFromParent(true);
    }
    _princess = context().art->clip("princess_afraid", 12);
    _princess->setLoop(false);
    placeCentred(_princess->display(), -2.0 * _radius / 9);
    addChildAt(_princess->display(), getChildIndex(_balcony.get()));
    addToClock(_princess);
    _princess->play();

    _fireAnimation = context().art->clip("fireTNT", 10);
    _fireAnimation->setLoop(true);
    auto fire = _fireAnimation->display();
    fire->setPivot(fire->width() * 0.5, fire->height() * 0.69);
    fire->setScale(s * FIRE_SCALE);
    addChildAt(fire, 0);
    addToClock(_fireAnimation);
    _fireAnimation->play();
}

void EndWheel::destroy() {
    if (_door) {
        _door->removeFromParent(true);
        _door.reset();
    }
    for (auto* clip : {&_fireAnimation, &_princess}) {
        if (*clip) {
            (*clip)->stop();
            removeFromClock(clip->get());
            (*clip)->display()->removeFromParent(true);
            clip->reset();
        }
    }
    if (_balcony) {
        _balcony->removeFromParent(true);
        _balcony.reset();
    }
    AWheel::destroy();
}

}  // namespace zindo
