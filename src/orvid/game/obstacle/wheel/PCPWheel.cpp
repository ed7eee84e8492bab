#include "orvid/game/obstacle/wheel/PCPWheel.h"

#include "Constants.h"
#include "game/core/physics/Player.h"

namespace zindo::orvid {

PCPWheel::PCPWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    _pcpName = _obstacleData->text("name");
    _price = Constants::payableCheckpointPrice(_pcpName);
    _isActivated = context.services != nullptr && context.services->isPCPActivated(_pcpName);
}

void PCPWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("basicWheelBG");
    _backTexture = _isActivated ? "checkpointWheel_on" : "checkpointWheel_off";
    _backImage = context().art->image(_backTexture);
    _borderImage = context().art->image("checkpointWheel_banner");
    _starImage = context().art->image("checkpointWheel_star");
}

void PCPWheel::initBaseImageDimension() {
    AWheel::initBaseImageDimension();
    const double s = getBaseScale();
    for (const auto& picture : {_backImage, _borderImage, _starImage}) {
        picture->setPivot(picture->width() / 2, picture->height() / 2);
        picture->setScale(s);
    }
}

void PCPWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                         double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    addChild(_backImage);
    addChild(_borderImage);
    addChild(_starImage);
}

double PCPWheel::turnWheel(double time) {
    const double delta = AWheel::turnWheel(time);
    if (_isActivated && _starImage) {
        _starImage->setRotation(_starImage->rotation() - delta);
    }
    return delta;
}

void PCPWheel::activate() {
    if (_isActivated) {
        return;
    }
    _isActivated = true;
    _backTexture = "checkpointWheel_on";
    auto on = context().art->image(_backTexture);
    if (_backImage) {
        on->setPivot(on->width() / 2, on->height() / 2);
        on->setScale(_backImage->scaleX());
        on->setPosition(_backImage->x(), _backImage->y());
        if (_backImage->parent() == this) {
            addChildAt(on, getChildIndex(_backImage.get()));
        }
        _backImage->removeFromParent(true);
    }
    _backImage = on;
}

void PCPWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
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
    for (auto* picture : {&_backImage, &_borderImage, &_starImage}) {
        if (*picture) {
            (*picture)->removeFromParent(true);
            picture->reset();
        }
    }
    AWheel::destroy();
}

}  // namespace zindo::orvid
