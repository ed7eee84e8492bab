#include "game/obstacle/wheel/WarpWheel.h"

#include <cmath>
#include <numbers>

#include "game/core/physics/StickablePhysicObject.h"

namespace zindo {

WarpWheel::WarpWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {
    const auto& data = _obstacleData->getData();
    const auto it = data.find("linkedObstacleData");
    if (it != data.end() && it->is_object()) {
        const auto x = it->find("x");
        const auto y = it->find("y");
        if (x != it->end() && y != it->end() && x->is_number() && y->is_number()) {
            _hasPartnerRecord = true;
            _partnerCentre = fw::Point(x->get<double>(), y->get<double>());
        }
    }
}

void WarpWheel::setBaseImage(const std::string& /*textureName*/) {
    AWheel::setBaseImage("wheelWarp_front");
    _warpBack = context().art->image("wheelWarp_bg");
}

void WarpWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                          double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    _warpBack->setPivot(_warpBack->width() / 2, _warpBack->height() / 2);
    _warpBack->setScale(getBaseScale());
    addChildAt(_warpBack, 0);
}

void WarpWheel::setLinkedWheel(const std::shared_ptr<WarpWheel>& warpWheel) {
    _linkedWarpWheel = warpWheel;
}

void WarpWheel::stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound) {
    if (!_hasPartnerRecord) {
        AWheel::stick(object, playSound);
        return;
    }
    if (auto partner = _linkedWarpWheel.lock(); partner && !partner->isActive()) {
        _linkedWarpWheel.reset();
    }
    _player = object;
    _speedOnCollision = object->getSpeed();
    AWheel::stick(object, false);
    _currentTranslationTime = 0;
    _state = STATE_ENTER;
    AWheel::tick(0);
    _startTranslationPosition = object->getPosition();
    _endTranslationPosition = fw::Point(_obstacleData->number("x"), _obstacleData->number("y"));
}

void WarpWheel::tick(double time) {
    if (!_hasPartnerRecord) {
        AWheel::tick(time);
        return;
    }
    if (_warpBack) {
        _warpBack->setRotation(_warpBack->rotation() + 0.08);
    }
    switch (_state) {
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
            _state = STATE_IDLE;
            break;
        default:
            break;
    }
}

void WarpWheel::moveZindoToWarpCenter(double time) {
    auto hero = _player.lock();
    if (!hero || !hasStickedObject(hero.get())) {
        _state = STATE_IDLE;
        return;
    }
    _currentTranslationTime += time;
    const double k = _currentTranslationTime / CENTER_TRANSLATION_DURATION;
    if (_currentTranslationTime < CENTER_TRANSLATION_DURATION) {
        hero->setPosition(_startTranslationPosition +
                          (_endTranslationPosition - _startTranslationPosition) * k);
        hero->setRotation(hero->rotation() + time / CENTER_TRANSLATION_DURATION * 4);
        hero->setAlpha(1.4 - k);
        hero->setScale(1 - 0.6 * k);
    }
    if (k > 0.2 && (!_warpAnimation || _warpAnimation->display()->parent() != this)) {
        addWarpAnimation(getObjectAngle(hero.get()));
    }
    if (_currentTranslationTime >= CENTER_TRANSLATION_DURATION) {
        _state = STATE_TRANSLATE;
        _currentTranslationTime = 0;
        hero->setPosition(_endTranslationPosition);
        hero->setVisible(false);
        _startTranslationPosition = _endTranslationPosition;
        _endTranslationPosition = _partnerCentre;
    }
}

void WarpWheel::moveZindoToNextWarp(double time) {
    auto hero = _player.lock();
    if (!hero || !hasStickedObject(hero.get())) {
        _state = STATE_IDLE;
        return;
    }
    _currentTranslationTime += time;
    if (_currentTranslationTime < INTER_WARP_TRANSLATION_DURATION) {
        const double k = _currentTranslationTime / INTER_WARP_TRANSLATION_DURATION;
        hero->setPosition(_startTranslationPosition +
                          (_endTranslationPosition - _startTranslationPosition) * k);
        return;
    }
    hero->setPosition(_endTranslationPosition);
    _state = STATE_EXIT;
    _exitTime = 0;
    _hasLastScreenPosition = false;
}

void WarpWheel::waitForExit(double time) {
    auto hero = _player.lock();
    if (!hero || !hasStickedObject(hero.get())) {
        _state = STATE_IDLE;
        return;
    }
    _exitTime += time;
    auto partner = _linkedWarpWheel.lock();
    if (partner && !partner->isActive()) {
        partner.reset();
        _linkedWarpWheel.reset();
    }
    const fw::Point screen(hero->x(), hero->y());
    const double cx = context().stageWidth / 2;
    const double cy = context().stageHeight / 2;
    const bool centred = cx - 5 < screen.x && screen.x < cx + 5 && cy - 5 < screen.y && screen.y < cy + 5;
    const bool settled = _hasLastScreenPosition &&
                         std::abs(screen.x - _lastScreenPosition.x) < SETTLED_DISTANCE &&
                         std::abs(screen.y - _lastScreenPosition.y) < SETTLED_DISTANCE;
    _lastScreenPosition = screen;
    _hasLastScreenPosition = true;
    const bool timedOut = _exitTime >= EXIT_TIME_LIMIT;
    if (timedOut || (partner && (centred || settled))) {
        exitHero(partner);
    }
}

void WarpWheel::exitHero(const std::shared_ptr<WarpWheel>& partner) {
    auto hero = _player.lock();
    const double angle = getObjectAngle(hero.get());
    AWheel::eject(hero, false);
    if (partner) {
        partner->addWarpAnimation(angle + std::numbers::pi);
        hero->unstick(partner, false);
    }
    hero->resetSpeed(_speedOnCollision);
    hero->setAlpha(1);
    hero->setScale(1);
    hero->setVisible(true);
    _state = STATE_COMPLETE;
    _player.reset();
}

void WarpWheel::eject(const std::shared_ptr<StickablePhysicObject>& object, bool free) {
    if (!_hasPartnerRecord) {
        AWheel::eject(object, free);
    }
}

fw::Point WarpWheel::getJumpImpulsion(const StickablePhysicObject& stickablePhysicObject) const {
    if (!_hasPartnerRecord) {
        return AWheel::getJumpImpulsion(stickablePhysicObject);
    }
    return {0, 0};
}

void WarpWheel::addWarpAnimation(double angle) {
    if (!_warpAnimation) {
        _warpAnimation = context().art->clip("warp_animation", 12);
        _warpAnimation->display()->setPivot(0, 70);
    }
    _warpAnimation->setLoop(false);
    auto view = _warpAnimation->display();
    view->setRotation(angle);
    std::weak_ptr<AObstacle> self = sharedObstacle();
    _warpAnimation->setOnComplete([self] {
        auto wheel = std::static_pointer_cast<WarpWheel>(self.lock());
        if (!wheel || !wheel->_warpAnimation) {
            return;
        }
        wheel->_warpAnimation->setOnComplete({});
        wheel->_warpAnimation->display()->removeFromParent();
        wheel->removeFromClock(wheel->_warpAnimation.get());
    });
    removeFromClock(_warpAnimation.get());
    addChild(view);
    addToClock(_warpAnimation);
    _warpAnimation->stop();
    _warpAnimation->play();
}

void WarpWheel::destroy() {
    if (auto hero = _player.lock(); hero && hasStickedObject(hero.get())) {
        hero->setAlpha(1);
        hero->setScale(1);
        hero->setVisible(true);
    }
    _player.reset();
    if (_warpAnimation) {
        _warpAnimation->setOnComplete({});
        removeFromClock(_warpAnimation.get());
        _warpAnimation->display()->removeFromParent(true);
        _warpAnimation.reset();
    }
    if (_warpBack) {
        _warpBack->removeFromParent(true);
        _warpBack.reset();
    }
    AWheel::destroy();
    _isActive = false;
}

}  // namespace zindo
