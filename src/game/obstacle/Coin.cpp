#include "game/obstacle/Coin.h"

#include <cmath>

#include "game/core/physics/Player.h"

namespace zindo {

Coin::Coin(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AObstacle(std::move(obstacleData), context) {
    _type = COIN;
    const auto& data = _obstacleData->getData();
    const auto it = data.find("isDiamond");
    _isDiamond = it != data.end() && it->is_boolean() && it->get<bool>();
}

void Coin::init(const fw::Point& position) {
    _position = position;
}

void Coin::setBaseImage(const std::string& textureName) {
    _clip = _isDiamond ? context().art->clip(DIAMOND_TEXTURE_NAME, 24) : context().art->clip(textureName, 18);
    auto view = _clip->display();
    view->setPivot(view->width() / 2, view->height() / 2);
    addToClock(_clip);
    _clip->play();
    addChild(view);
}

void Coin::follow(const std::shared_ptr<StickablePhysicObject>& target) {
    _target = target;
    _hasTarget = true;
    _speed = 3;
}

void Coin::hit(const std::shared_ptr<StickablePhysicObject>& /*target*/) {
    _taken = true;
}

void Coin::tick(double /*time*/) {
    if (!_hasTarget || _taken) {
        return;
    }
    auto target = _target.lock();
    if (!target) {
        return;
    }
    const fw::Point d = target->getPosition() - _position;
    const double length = d.length();
    auto hero = std::dynamic_pointer_cast<Player>(target);
    if (length < COIN_RADIUS + target->getRadius() && hero) {
        hero->collectCoin(std::static_pointer_cast<Coin>(sharedObstacle()));
        _taken = true;
        if (_clip) {
            _clip->display()->setVisible(false);
        }
        return;
    }
    _speed += 0.4;
    if (length > 0) {
        _position = _position + d * (_speed / length);
    }
}

void Coin::destroy() {
    _target.reset();
    if (_clip) {
        _clip->stop();
        removeFromClock(_clip.get());
        _clip->display()->removeFromParent(true);
        _clip.reset();
    }
    AObstacle::destroy();
}

}  // namespace zindo
