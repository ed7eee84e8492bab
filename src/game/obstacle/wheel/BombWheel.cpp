#include "game/obstacle/wheel/BombWheel.h"

namespace zindo {

BombWheel::BombWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : APowerWheel(std::move(obstacleData), context) {}

void BombWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("wheelTNT");
}

double BombWheel::getFuseTime() const {
    return _state == STATE_BURNING && _baseClip ? _baseClip->numFrames() / BURN_FPS : 0.0;
}

void BombWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    if (_state == STATE_IDLE && !isDestroyed()) {
        light();
    }
}

void BombWheel::light() {
    _state = STATE_BURNING;
    const double s = getBaseScale();
    auto burn = context().art->clip("wheelTNTBurn", BURN_FPS);
    burn->setLoop(false);
    std::weak_ptr<AObstacle> self = sharedObstacle();
    burn->setOnComplete([self] {
        if (auto bomb = std::static_pointer_cast<BombWheel>(self.lock())) {
            bomb->explode();
        }
    });
    setBaseClip(burn, true);
    if (context().sound != nullptr) {
        _fireSoundID = context().sound->playSound("tntFire", 2);
    }
    _fireAnimation = context().art->clip("fireTNT", 12);
    _fireAnimation->setLoop(true);
    auto flame = _fireAnimation->display();
    flame->setPivot(flame->width() * 0.5, flame->height() * 0.69);
    flame->setScale(s);
    addChildAt(flame, 0);
    addToClock(_fireAnimation);
    _fireAnimation->play();

    _explosionAnimation = context().art->clip("wheelTNTExplose", 10);
    _explosionAnimation->setLoop(false);
    auto blast = _explosionAnimation->display();
    blast->setPivot(blast->width() / 2, blast->height() / 2);
    blast->setScale(s);
    const double w = blast->width();
    const double h = blast->height();
    _obstacleData->changeVisibiltyZone(fw::Rectangle(_position.x - w / 2, _position.y - h / 2, w, h));
}

void BombWheel::stopFire() {
    if (_fireSoundID >= 0 && context().sound != nullptr) {
        context().sound->stopSound(_fireSoundID);
    }
    _fireSoundID = -1;
    if (_fireAnimation) {
        removeFromClock(_fireAnimation.get());
        _fireAnimation->stop();
        _fireAnimation->display()->removeFromParent(true);
        _fireAnimation.reset();
    }
}

void BombWheel::explode() {
    if (_state != STATE_BURNING) {
        return;
    }
    if (_baseClip) {
        releaseBaseClip();
        _baseClip->display()->removeFromParent(true);
        _baseClip.reset();
        _baseImage.reset();
    }
    stopFire();
    if (context().sound != nullptr) {
        context().sound->playSound("tntExplosion", 1);
    }
    _bonusImpulsion = 250;
    const auto bodies = _stickedObjectList;
    for (const auto& body : bodies) {
        if (hasStickedObject(body.get())) {
            AWheel::eject(body, true);
        }
    }
    _state = STATE_EXPLOSING;
    fw::dispatch(*this, OBSTACLE_DESTROYED, sharedObstacle());
}

void BombWheel::destroy() {
    if (_state == STATE_BURNING) {
        releaseBaseClip();
        stopFire();
    }
    AWheel::destroy();
}

}  // namespace zindo
