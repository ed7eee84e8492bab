/*
 * Runs a bomb through three states: idle, burning from the first touch, and exploding. stick calls
 * light, which swaps the base picture for a burn clip played once; the end of that clip calls
 * explode, so the clip's length is the fuse. explode ends the fire, throws the bodies still on the
 * wheel and dispatches OBSTACLE_DESTROYED.
 */
#include "game/obstacle/wheel/BombWheel.h"

namespace zindo {

BombWheel::BombWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : APowerWheel(std::move(obstacleData), context) {}

void BombWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("wheelTNT");
}

double BombWheel::getFuseTime() const {
    // A clip of 18 frames would give 3 seconds; BURN_FPS is a double, so a fraction of a second is
    // kept.
    return state_ == STATE_BURNING && baseClip_ ? baseClip_->numFrames() / BURN_FPS : 0.0;
}

void BombWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    AWheel::stick(object, playSound);
    if (state_ == STATE_IDLE && !isDestroyed()) {
        light();
    }
}

void BombWheel::light() {
    state_ = STATE_BURNING;
    const double s = getBaseScale();
    auto burn = context().art->clip("wheelTNTBurn", BURN_FPS);
    burn->setLoop(false);
    // A weak pointer keeps the clip's listener from holding the wheel alive, since the wheel
    // itself owns the clip.
    std::weak_ptr<AObstacle> self = sharedObstacle();
    burn->setOnComplete([self] {
        if (auto bomb = std::static_pointer_cast<BombWheel>(self.lock())) {
            bomb->explode();
        }
    });
    setBaseClip(burn, true);
    if (context().sound != nullptr) {
        fireSoundID_ = context().sound->playSound("tntFire", 2);
    }
    fireAnimation_ = context().art->clip("fireTNT", 12);
    fireAnimation_->setLoop(true);
    auto flame = fireAnimation_->display();
    flame->setPivot(flame->width() * 0.5, flame->height() * 0.69);
    flame->setScale(s);
    addChildAt(flame, 0);
    addToClock(fireAnimation_);
    fireAnimation_->play();

    explosionAnimation_ = context().art->clip("wheelTNTExplose", 10);
    explosionAnimation_->setLoop(false);
    auto blast = explosionAnimation_->display();
    blast->setPivot(blast->width() / 2, blast->height() / 2);
    blast->setScale(s);
    const double w = blast->width();
    const double h = blast->height();
    // The zone becomes the scaled blast's size centred on the wheel: 300 by 200 at (500, 400)
    // starts at (350, 300).
    obstacleData_->changeVisibiltyZone(fw::Rectangle(position_.x - w / 2, position_.y - h / 2, w, h));
}

void BombWheel::stopFire() {
    if (fireSoundID_ >= 0 && context().sound != nullptr) {
        context().sound->stopSound(fireSoundID_);
    }
    fireSoundID_ = -1;
    if (fireAnimation_) {
        removeFromClock(fireAnimation_.get());
        fireAnimation_->stop();
        fireAnimation_->display()->removeFromParent(true);
        fireAnimation_.reset();
    }
}

void BombWheel::explode() {
    if (state_ != STATE_BURNING) {
        return;
    }
    if (baseClip_) {
        releaseBaseClip();
        baseClip_->display()->removeFromParent(true);
        baseClip_.reset();
        baseImage_.reset();
    }
    stopFire();
    if (context().sound != nullptr) {
        context().sound->playSound("tntExplosion", 1);
    }
    // Set before the throws: 250 on top of JUMP_IMPULSION (200) gives the 450 of the explosion.
    bonusImpulsion_ = 250;
    const auto bodies = stickedObjectList_;
    for (const auto& body : bodies) {
        if (hasStickedObject(body.get())) {
            AWheel::eject(body, true);
        }
    }
    // Changed before the dispatch, so a destroy called by a listener skips the burning cleanup
    // already done above.
    state_ = STATE_EXPLOSING;
    fw::dispatch(*this, OBSTACLE_DESTROYED, sharedObstacle());
}

void BombWheel::destroy() {
    if (state_ == STATE_BURNING) {
        releaseBaseClip();
        stopFire();
    }
    AWheel::destroy();
}

}  // namespace zindo
