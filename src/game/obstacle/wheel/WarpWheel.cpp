/*
 * Carries a stuck hero through a chain of states: drawn to the centre, moved hidden to the
 * partner's centre, held there until the view is ready, then released. stick() starts the chain,
 * tick() advances it and exitHero() ends it. The hero stays attached to this wheel for the whole
 * trip; the partner only shows the exit animation and is passed to unstick(). Each stage falls
 * back to idle if he has gone or is no longer attached. Without a partner record, the overrides
 * for sticking, ticking and ejecting defer to the common wheel.
 */
#include "game/obstacle/wheel/WarpWheel.h"

#include <cmath>
#include <numbers>

#include "game/core/physics/StickablePhysicObject.h"

namespace zindo {

WarpWheel::WarpWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    if (const auto& partner = obstacleData_->getData().linkedObstacleData) {
        hasPartnerRecord_ = true;
        // The destination comes from the record, so the trip can begin before the partner wheel
        // itself is linked.
        partnerCentre_ = fw::Point(partner->x, partner->y);
    }
}

void WarpWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("wheelWarp_front");
    warpBack_ = context().art->image("wheelWarp_bg");
}

void WarpWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                          double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    warpBack_->setPivot(warpBack_->width() / 2, warpBack_->height() / 2);
    warpBack_->setScale(getBaseScale());
    // Index 0 puts the background behind the wheel's other children.
    addChildAt(warpBack_, 0);
}

void WarpWheel::setLinkedWheel(const std::shared_ptr<WarpWheel>& warpWheel) {
    // The link is weak, so two warps that point at each other do not keep each other alive.
    linkedWarpWheel_ = warpWheel;
}

void WarpWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    if (!hasPartnerRecord_) {
        AWheel::stick(object, playSound);
        return;
    }
    // A destroyed partner may still be held by someone else, so its active flag is checked as well
    // as the pointer.
    if (auto partner = linkedWarpWheel_.lock(); partner && !partner->isActive()) {
        linkedWarpWheel_.reset();
    }
    player_ = object;
    // The speed is saved before the base call, which may change it; exitHero() gives it back.
    speedOnCollision_ = object->getSpeed();
    AWheel::stick(object, false);
    currentTranslationTime_ = 0;
    state_ = STATE_ENTER;
    // A base tick of zero length runs before the position is read, so the path to the centre
    // starts from where the attached hero really is.
    AWheel::tick(0);
    startTranslationPosition_ = object->getPosition();
    endTranslationPosition_ = fw::Point(obstacleData_->getData().x, obstacleData_->getData().y);
}

void WarpWheel::tick(double time) {
    if (!hasPartnerRecord_) {
        AWheel::tick(time);
        return;
    }
    if (warpBack_) {
        warpBack_->setRotation(warpBack_->rotation() + 0.08);
    }
    // The base tick is not called for a paired warp, so the stage handlers below are what move the
    // hero.
    switch (state_) {
        case STATE_ENTER:
            moveZindoToWarpCenter(time);
            break;
        case STATE_TRANSLATE:
            moveZindoToNextWarp(time);
            break;
        case STATE_EXIT:
            waitForExit(time);
            break;
        case STATE_COMPLETE:
            state_ = STATE_IDLE;
            break;
        default:
            break;
    }
}

void WarpWheel::moveZindoToWarpCenter(double time) {
    auto hero = player_.lock();
    if (!hero || !hasStickedObject(hero.get())) {
        state_ = STATE_IDLE;
        return;
    }
    currentTranslationTime_ += time;
    // k is the share of the stage that has passed. At 0.1 s of 0.2 s it is 0.5, which gives alpha
    // 0.9 and scale 0.7. Alpha falls below 1 only after k passes 0.4.
    const double k = currentTranslationTime_ / CENTER_TRANSLATION_DURATION;
    if (currentTranslationTime_ < CENTER_TRANSLATION_DURATION) {
        hero->setPosition(startTranslationPosition_ +
                          (endTranslationPosition_ - startTranslationPosition_) * k);
        hero->setRotation(hero->rotation() + time / CENTER_TRANSLATION_DURATION * 4);
        hero->setAlpha(1.4 - k);
        hero->setScale(1 - 0.6 * k);
    }
    // The parent test keeps a running animation from being restarted on each tick.
    if (k > 0.2 && (!warpAnimation_ || warpAnimation_->display()->parent() != this)) {
        addWarpAnimation(getObjectAngle(hero.get()));
    }
    // The last tick skips the blend above and sets the exact centre, then prepares the second leg
    // from this centre to the partner's.
    if (currentTranslationTime_ >= CENTER_TRANSLATION_DURATION) {
        state_ = STATE_TRANSLATE;
        currentTranslationTime_ = 0;
        hero->setPosition(endTranslationPosition_);
        hero->setVisible(false);
        startTranslationPosition_ = endTranslationPosition_;
        endTranslationPosition_ = partnerCentre_;
    }
}

void WarpWheel::moveZindoToNextWarp(double time) {
    auto hero = player_.lock();
    if (!hero || !hasStickedObject(hero.get())) {
        state_ = STATE_IDLE;
        return;
    }
    currentTranslationTime_ += time;
    if (currentTranslationTime_ < INTER_WARP_TRANSLATION_DURATION) {
        const double k = currentTranslationTime_ / INTER_WARP_TRANSLATION_DURATION;
        hero->setPosition(startTranslationPosition_ +
                          (endTranslationPosition_ - startTranslationPosition_) * k);
        return;
    }
    hero->setPosition(endTranslationPosition_);
    state_ = STATE_EXIT;
    exitTime_ = 0;
    // Forgetting the old screen position keeps a value from an earlier trip from counting as a
    // settled view.
    hasLastScreenPosition_ = false;
}

void WarpWheel::waitForExit(double time) {
    auto hero = player_.lock();
    if (!hero || !hasStickedObject(hero.get())) {
        state_ = STATE_IDLE;
        return;
    }
    exitTime_ += time;
    auto partner = linkedWarpWheel_.lock();
    if (partner && !partner->isActive()) {
        partner.reset();
        linkedWarpWheel_.reset();
    }
    const fw::Point screen(hero->x(), hero->y());
    const double cx = context().stageWidth / 2;
    const double cy = context().stageHeight / 2;
    // Centred means strictly within 5 units of the stage's middle on both axes: on a stage 800
    // wide, x must lie between 395 and 405.
    const bool centred = cx - 5 < screen.x && screen.x < cx + 5 && cy - 5 < screen.y && screen.y < cy + 5;
    const bool settled = hasLastScreenPosition_ &&
                         std::abs(screen.x - lastScreenPosition_.x) < SETTLED_DISTANCE &&
                         std::abs(screen.y - lastScreenPosition_.y) < SETTLED_DISTANCE;
    lastScreenPosition_ = screen;
    hasLastScreenPosition_ = true;
    const bool timedOut = exitTime_ >= EXIT_TIME_LIMIT;
    // The time limit works even without a partner, so the hero cannot be held here indefinitely.
    // Before that, a linked partner is needed as well as a centred or settled view.
    if (timedOut || (partner && (centred || settled))) {
        exitHero(partner);
    }
}

void WarpWheel::exitHero(const std::shared_ptr<WarpWheel>& partner) {
    auto hero = player_.lock();
    // The angle is read while the hero is still attached, before the ejection below.
    const double angle = getObjectAngle(hero.get());
    // The base version is named because this class's own eject() does nothing for a paired warp.
    AWheel::eject(hero, false);
    if (partner) {
        // Half a turn is added, so the partner's animation points the opposite way from the hero's
        // angle on this wheel.
        partner->addWarpAnimation(angle + std::numbers::pi);
        hero->unstick(partner, false);
    }
    // The entry speed is restored last, after ejecting and unsticking, so neither can overwrite
    // it.
    hero->resetSpeed(speedOnCollision_);
    hero->setAlpha(1);
    hero->setScale(1);
    hero->setVisible(true);
    state_ = STATE_COMPLETE;
    player_.reset();
}

void WarpWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    // A paired warp ignores requests to eject, so a tap cannot break off the trip.
    if (!hasPartnerRecord_) {
        AWheel::eject(object, free);
    }
}

fw::Point WarpWheel::getJumpImpulsion(const StickablePhysicObject& stickablePhysicObject) const {
    if (!hasPartnerRecord_) {
        return AWheel::getJumpImpulsion(stickablePhysicObject);
    }
    return {0, 0};
}

void WarpWheel::addWarpAnimation(double angle) {
    // The clip is created on first use and kept for later trips; completion only detaches it.
    if (!warpAnimation_) {
        warpAnimation_ = context().art->clip("warp_animation", 12);
        warpAnimation_->display()->setPivot(0, 70);
    }
    warpAnimation_->setLoop(false);
    auto view = warpAnimation_->display();
    view->setRotation(angle);
    std::weak_ptr<AObstacle> self = sharedObstacle();
    warpAnimation_->setOnComplete([self] {
        auto wheel = std::static_pointer_cast<WarpWheel>(self.lock());
        if (!wheel || !wheel->warpAnimation_) {
            return;
        }
        wheel->warpAnimation_->setOnComplete({});
        wheel->warpAnimation_->display()->removeFromParent();
        wheel->removeFromClock(wheel->warpAnimation_.get());
    });
    // Taking the clip off the clock first prevents a double entry when the animation is started
    // again before it has ended.
    removeFromClock(warpAnimation_.get());
    addChild(view);
    addToClock(warpAnimation_);
    warpAnimation_->stop();
    warpAnimation_->play();
}

void WarpWheel::destroy() {
    // A hero caught in mid-warp would otherwise stay hidden, faded or shrunk after the wheel is
    // gone.
    if (auto hero = player_.lock(); hero && hasStickedObject(hero.get())) {
        hero->setAlpha(1);
        hero->setScale(1);
        hero->setVisible(true);
    }
    player_.reset();
    if (warpAnimation_) {
        warpAnimation_->setOnComplete({});
        removeFromClock(warpAnimation_.get());
        warpAnimation_->display()->removeFromParent(true);
        warpAnimation_.reset();
    }
    if (warpBack_) {
        warpBack_->removeFromParent(true);
        warpBack_.reset();
    }
    AWheel::destroy();
    // This tells a linked warp to drop its link even while other owners still hold this object.
    isActive_ = false;
}

}  // namespace zindo
