#include "game/core/physics/Player.h"

#include <cmath>
#include <map>

#include "game/events/PlayerEvent.h"
#include "game/obstacle/Coin.h"
#include "game/obstacle/wall/AWall.h"
#include "game/obstacle/wheel/AWheel.h"
#include "utils/MathUtils.h"

namespace zindo {

namespace {

struct AnimationInfo {
    double fps;
    double pivotX;
    double pivotY;
};

const std::map<std::string, AnimationInfo, std::less<>>& animationTable() {
    static const std::map<std::string, AnimationInfo, std::less<>> table{
        {Player::IDLE_TEXTURE, {12, 1.0 / 3, 0.5}},      {Player::STICK_TEXTURE, {20, 0.5, 0.65}},
        {Player::SPEED_TEXTURE, {18, 0.25, 0.55}},       {Player::COIN_SPEED_TEXTURE, {18, 0.25, 0.55}},
        {Player::COIN_IDLE_TEXTURE, {12, 1.0 / 3, 0.5}}, {Player::FALL_TEXTURE, {12, 0.25, 0.55}},
        {Player::DEAD_TEXTURE, {6, 0.5, 0.5}},
    };
    return table;
}

const AnimationInfo& infoOf(const std::string& name) {
    const auto& table = animationTable();
    const auto it = table.find(name);
    if (it == table.end()) {
        throw std::invalid_argument("Unknown hero animation: " + name);
    }
    return it->second;
}

constexpr double MAX_WALL_SPEED = 380;
constexpr double DEATH_FALLING_TIME = 1;
constexpr double FLIGHT_ANIMATION_SPEED = 250;

}  // namespace

Player::Player(CoreContext& context) : _context(context) {}

Player::~Player() {
    if (_clip) {
        _clip->setOnComplete({});
    }
}

double Player::animationSpeedByName(const std::string& animationName) {
    return infoOf(animationName).fps;
}

fw::Point Player::pivotRatioByName(const std::string& animationName) {
    const auto& info = infoOf(animationName);
    return {info.pivotX, info.pivotY};
}

bool Player::isSafeWheel(const AObstacle* obstacle) {
    if (obstacle == nullptr || obstacle->getCategory() != AObstacle::CATEGORY_WHEEL) {
        return false;
    }
    return static_cast<const AWheel*>(obstacle)->isSafeWheel();
}

void Player::initObject(const fw::Point& position, const fw::Point& speed, double mass) {
    StickablePhysicObject::initObject(position, speed, mass);
    _radius = HERO_RADIUS;
}

void Player::revive() {
    playAnimation(IDLE_TEXTURE, true);
    _state = STATE_FALLING;
    if (auto obstacle = getStickedObstacle()) {
        obstacle->detach(this);
        unstick(obstacle, true);
    }
    resetSpeed();
    setAlpha(1);
}

void Player::stopClip() {
    if (!_clip) {
        return;
    }
    _clip->setOnComplete({});
    _clip->stop();
    if (_context.juggler != nullptr) {
        _context.juggler->remove(_clip.get());
    }
    _clip->display()->removeFromParent(true);
    _clip.reset();
}

void Player::setBodyAnimation(const std::string& animationName) {
    const AnimationInfo& info = infoOf(animationName);
    stopClip();
    if (animationName != FALL_TEXTURE) {
        _deathFallingCount = 0;
    }
    _clip = _context.art->clip(animationName, info.fps);
    auto view = _clip->display();
    view->setPivot(view->width() * info.pivotX, view->height() * info.pivotY);
    view->setScaleX(-1);
    addChild(view);
    _context.clock().add(_clip);
    _clip->play();
    _currentAnimation = animationName;
}

void Player::playAnimation(const std::string& animationName, bool loop) {
    if (animationName == _currentAnimation) {
        return;
    }
    if (_clip) {
        _clip->setOnComplete({});
    }
    setBodyAnimation(animationName);
    handleBodyInclination();
    _clip->setLoop(loop);
    if (!loop) {
        std::weak_ptr<Player> self = std::static_pointer_cast<Player>(shared_from_this());
        _clip->setOnComplete([self] {
            if (auto hero = self.lock()) {
                hero->onClipComplete();
            }
        });
    }
}

void Player::onClipComplete() {
    if (!_clip) {
        return;
    }
    _clip->setOnComplete({});
    if (_currentAnimation == COIN_SPEED_TEXTURE) {
        playAnimation(SPEED_TEXTURE, true);
    } else {
        playAnimation(IDLE_TEXTURE, true);
        if (_state == STATE_STICKED) {
            lowerPivotOnWall();
            applyStickOrientation();
        }
    }
    handleBodyInclination();
}

void Player::lowerPivotOnWall() {
    auto obstacle = getStickedObstacle();
    if (_clip && obstacle && obstacle->getCategory() == AObstacle::CATEGORY_WALL) {
        auto view = _clip->display();
        view->setPivotY(view->pivotY() + 10);
    }
}

void Player::applyStickOrientation() {
    if (!_clip) {
        return;
    }
    auto view = _clip->display();
    view->setRotation(0);
    view->setScaleY(1);
    auto obstacle = getStickedObstacle();
    if (!obstacle) {
        return;
    }
    if (obstacle->getCategory() == AObstacle::CATEGORY_WHEEL) {
        view->setScaleX(static_cast<const AWheel&>(*obstacle).getClockWise() == 1 ? -1 : 1);
    } else if (obstacle->getCategory() == AObstacle::CATEGORY_WALL) {
        const auto& wall = static_cast<const AWall&>(*obstacle);
        _reverseBody = wall.getActiveLineEquation(this) == &wall.getUpLineEquation() ? -1 : 1;
    }
}

void Player::setJumpImpulsion(const fw::Point& impulsion, bool free) {
    (void)free;
    if (impulsion.x != 0 && impulsion.y != 0) {
        playAnimation(SPEED_TEXTURE, true);
        if (_context.sound != nullptr) {
            _context.sound->playSound("jump", 0.3 + 0.5 * _context.random->nextDouble());
        }
        if (_context.services != nullptr) {
            _context.services->countInfo("jump");
        }
    }
    StickablePhysicObject::setJumpImpulsion(impulsion, true);
}

void Player::stick(const std::shared_ptr<AObstacle>& obstacle) {
    playAnimation(STICK_TEXTURE, false);
    StickablePhysicObject::stick(obstacle);
    applyStickOrientation();
    if (isSafeWheel(obstacle.get())) {
        fw::dispatch(*this, SAFE_WHEEL, std::static_pointer_cast<AWheel>(obstacle));
    }
    if (_dispatchStickEvent) {
        PlayerEvent event(PlayerEvent::ACTION_STICK, obstacle);
        dispatchEvent(event);
    }
    if (_clip && obstacle && obstacle->getCategory() == AObstacle::CATEGORY_WALL) {
        auto view = _clip->display();
        view->setPivotY(view->pivotY() + view->height() / 10);
    }
}

void Player::applyAccel(const fw::Point& accel, double time) {
    StickablePhysicObject::applyAccel(accel, time);
    if (_state == STATE_FALLING) {
        const double speed = _speed.length();
        if (_currentAnimation == SPEED_TEXTURE) {
            if (speed < FLIGHT_ANIMATION_SPEED) {
                playAnimation(IDLE_TEXTURE, true);
            } else if (time != 1) {
                _deathFallingCount += time;
                if (_deathFallingCount >= DEATH_FALLING_TIME) {
                    playAnimation(FALL_TEXTURE, true);
                }
            }
        } else if (_currentAnimation == IDLE_TEXTURE) {
            if (speed > FLIGHT_ANIMATION_SPEED) {
                playAnimation(SPEED_TEXTURE, true);
            }
        }
    } else if (_state == STATE_STICKED) {
        auto obstacle = getStickedObstacle();
        if (obstacle && obstacle->getCategory() == AObstacle::CATEGORY_WALL) {
            const double speed = _speed.length();
            if (speed > MAX_WALL_SPEED) {
                _speed = _speed * (MAX_WALL_SPEED / speed);
            }
        }
    }
}

void Player::collectCoin(const std::shared_ptr<Coin>& coin) {
    StickablePhysicObject::collectCoin(coin);
    if (_currentAnimation == SPEED_TEXTURE) {
        playAnimation(COIN_SPEED_TEXTURE, false);
    } else if (_currentAnimation == IDLE_TEXTURE) {
        playAnimation(COIN_IDLE_TEXTURE, false);
        if (_state == STATE_STICKED) {
            lowerPivotOnWall();
            applyStickOrientation();
            handleBodyInclination();
        }
    }
    fw::dispatch(*this, COIN_COLLECTED, coin);
    if (_context.services != nullptr) {
        _context.services->incrementAchievementValue(coin->isDiamond() ? "diamond" : "coin", 1);
    }
    if (_context.sound != nullptr) {
        _context.sound->playSound("coin", 0.5 + 0.5 * _context.random->nextDouble());
    }
}

void Player::attractCoin(const std::shared_ptr<Coin>& coin) {
    StickablePhysicObject::attractCoin(coin);
    fw::dispatch(*this, Coin::COIN_TOUCHED, coin);
}

void Player::unstick(const std::shared_ptr<AObstacle>& obstacle, bool free) {
    if (_clip) {
        _clip->display()->setScaleX(-1);
    }
    _reverseBody = 1;
    StickablePhysicObject::unstick(obstacle, free);
    if (_dispatchUnstickEvent) {
        PlayerEvent event(PlayerEvent::ACTION_UNSTICK, obstacle);
        dispatchEvent(event);
    }
}

void Player::handleBodyInclination() {
    if (!_clip || (_speed.x == 0 && _speed.y == 0)) {
        return;
    }
    auto view = _clip->display();
    view->setRotation(MathUtils::getAngle(fw::Point(0, 0), _speed, true));
    view->setScaleY(_speed.x > 0 ? _reverseBody : -_reverseBody);
}

void Player::destroy() {
    StickablePhysicObject::destroy();
    stopClip();
    _currentAnimation.clear();
}

void Player::win() {
    fw::dispatch(*this, STATUS_WIN);
}

void Player::die() {
    if (_state == STATE_INACTIVE) {
        return;
    }
    fw::dispatch(*this, STATUS_DEAD);
    _state = STATE_INACTIVE;
    if (_context.sound != nullptr) {
        _context.sound->playSound("death", 1);
    }
}

void Player::picked(const std::string& /*obstacleName*/) {
    die();
}

void Player::fall() {
    die();
}

void Player::stickOnCheckPoint(const WheelPtr& checkPoint) {
    fw::dispatch(*this, STATUS_CHECK_POINT, checkPoint);
}

void Player::checkPointLeft(const WheelPtr& checkPoint) {
    fw::dispatch(*this, STATUS_CHECK_POINT_LEFT, checkPoint);
}

void Player::stickOnPCP(const WheelPtr& pcpWheel) {
    fw::dispatch(*this, STATUS_PAYABLE_CHECK_POINT, pcpWheel);
}

void Player::PCPLeft(const WheelPtr& pcpWheel) {
    fw::dispatch(*this, STATUS_PCP_LEFT, pcpWheel);
}

}  // namespace zindo
