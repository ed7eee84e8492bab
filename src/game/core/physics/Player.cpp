/*
 * Turns what the physics does to the hero into animations, sounds, counters and events. The engine
 * calls the overrides, which pass the work to the base class and then pick an animation from the
 * state, the speed and the animation already playing. Each change of animation replaces the clip
 * and its view, so pivot, mirroring and rotation must be applied again afterwards. Clips that play
 * once hand over to a looping one when they complete. Events go out synchronously, so a listener
 * may change the hero before the calling method has finished.
 */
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

// Pivots are fractions of the view's size: 1/3 and 0.5 on a view of 90 by 60 give (30, 30).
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
// Seconds of fast falling before the fall animation starts; death itself comes through fall().
constexpr double DEATH_FALLING_TIME = 1;
constexpr double FLIGHT_ANIMATION_SPEED = 250;

}  // namespace

Player::Player(CoreContext& context) : context_(context) {}

Player::~Player() {
    if (clip_) {
        clip_->setOnComplete({});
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
    radius_ = HERO_RADIUS;
}

// Setting the falling state takes the hero out of STATE_INACTIVE, so die can act again. The speed
// is reset last, which also drops any speed gained while letting go of the obstacle.
void Player::revive() {
    playAnimation(IDLE_TEXTURE, true);
    state_ = STATE_FALLING;
    if (auto obstacle = getStickedObstacle()) {
        obstacle->detach(this);
        unstick(obstacle, true);
    }
    resetSpeed();
    setAlpha(1);
}

void Player::stopClip() {
    if (!clip_) {
        return;
    }
    // The callback goes first, so that stopping the clip cannot start another animation through
    // onClipComplete.
    clip_->setOnComplete({});
    clip_->stop();
    if (context_.juggler != nullptr) {
        context_.juggler->remove(clip_.get());
    }
    clip_->display()->removeFromParent(true);
    clip_.reset();
}

void Player::setBodyAnimation(const std::string& animationName) {
    // Looked up before the old clip is stopped: an unknown name throws and leaves the current
    // animation running.
    const AnimationInfo& info = infoOf(animationName);
    stopClip();
    // Any other animation restarts the count of falling time, so a coin taken in fast flight
    // delays the fall animation.
    if (animationName != FALL_TEXTURE) {
        deathFallingCount_ = 0;
    }
    clip_ = context_.art->clip(animationName, info.fps);
    auto view = clip_->display();
    view->setPivot(view->width() * info.pivotX, view->height() * info.pivotY);
    view->setScaleX(-1);
    addChild(view);
    context_.clock().add(clip_);
    clip_->play();
    currentAnimation_ = animationName;
}

// Asking for the animation already playing does nothing, not even change its looping, so repeated
// calls in successive steps do not restart it.
void Player::playAnimation(const std::string& animationName, bool loop) {
    if (animationName == currentAnimation_) {
        return;
    }
    if (clip_) {
        clip_->setOnComplete({});
    }
    setBodyAnimation(animationName);
    handleBodyInclination();
    clip_->setLoop(loop);
    if (!loop) {
        // The hero owns the clip, so a strong pointer in its callback would keep both alive
        // forever. This path needs a hero held by a shared_ptr.
        std::weak_ptr<Player> self = std::static_pointer_cast<Player>(shared_from_this());
        clip_->setOnComplete([self] {
            if (auto hero = self.lock()) {
                hero->onClipComplete();
            }
        });
    }
}

void Player::onClipComplete() {
    if (!clip_) {
        return;
    }
    clip_->setOnComplete({});
    if (currentAnimation_ == COIN_SPEED_TEXTURE) {
        playAnimation(SPEED_TEXTURE, true);
    } else {
        playAnimation(IDLE_TEXTURE, true);
        // The new view has only the pivot of the table, so the shift for walls and the orientation
        // are applied again. The inclination follows, because it uses the reverseBody_ set there
        // and the rotation was just cleared.
        if (state_ == STATE_STICKED) {
            lowerPivotOnWall();
            applyStickOrientation();
        }
    }
    handleBodyInclination();
}

// Adds to the current pivot, so call it once per new view; a second call would shift it by 20.
void Player::lowerPivotOnWall() {
    auto obstacle = getStickedObstacle();
    if (clip_ && obstacle && obstacle->getCategory() == AObstacle::CATEGORY_WALL) {
        auto view = clip_->display();
        view->setPivotY(view->pivotY() + 10);
    }
}

void Player::applyStickOrientation() {
    if (!clip_) {
        return;
    }
    auto view = clip_->display();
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
        // Compares addresses, not values: the active line has to be the wall's own up line object
        // to give -1.
        reverseBody_ = wall.getActiveLineEquation(this) == &wall.getUpLineEquation() ? -1 : 1;
    }
}

void Player::setJumpImpulsion(const fw::Point& impulsion, bool free) {
    (void)free;
    // An impulsion with a zero component, such as (0, -90), still reaches the base class but
    // brings no animation, sound or count. The base class receives true whatever the caller passed
    // as free.
    if (impulsion.x != 0 && impulsion.y != 0) {
        playAnimation(SPEED_TEXTURE, true);
        if (context_.sound != nullptr) {
            context_.sound->playSound("jump", 0.3 + 0.5 * context_.random->nextDouble());
        }
        if (context_.services != nullptr) {
            context_.services->countInfo("jump");
        }
    }
    StickablePhysicObject::setJumpImpulsion(impulsion, true);
}

// The base call comes before the orientation, which reads the obstacle it records, and before the
// events, so listeners find the hero already stuck. The clip is tested again after them because
// they may have replaced or removed it.
void Player::stick(const std::shared_ptr<AObstacle>& obstacle) {
    playAnimation(STICK_TEXTURE, false);
    StickablePhysicObject::stick(obstacle);
    applyStickOrientation();
    if (isSafeWheel(obstacle.get())) {
        fw::dispatch(*this, SAFE_WHEEL, std::static_pointer_cast<AWheel>(obstacle));
    }
    if (dispatchStickEvent_) {
        PlayerEvent event(PlayerEvent::ACTION_STICK, obstacle);
        dispatchEvent(event);
    }
    if (clip_ && obstacle && obstacle->getCategory() == AObstacle::CATEGORY_WALL) {
        auto view = clip_->display();
        view->setPivotY(view->pivotY() + view->height() / 10);
    }
}

void Player::applyAccel(const fw::Point& accel, double time) {
    StickablePhysicObject::applyAccel(accel, time);
    if (state_ == STATE_FALLING) {
        const double speed = speed_.length();
        if (currentAnimation_ == SPEED_TEXTURE) {
            if (speed < FLIGHT_ANIMATION_SPEED) {
                playAnimation(IDLE_TEXTURE, true);
            } else if (time != 1) {
                deathFallingCount_ += time;
                if (deathFallingCount_ >= DEATH_FALLING_TIME) {
                    playAnimation(FALL_TEXTURE, true);
                }
            }
        } else if (currentAnimation_ == IDLE_TEXTURE) {
            if (speed > FLIGHT_ANIMATION_SPEED) {
                playAnimation(SPEED_TEXTURE, true);
            }
        }
    } else if (state_ == STATE_STICKED) {
        auto obstacle = getStickedObstacle();
        if (obstacle && obstacle->getCategory() == AObstacle::CATEGORY_WALL) {
            const double speed = speed_.length();
            if (speed > MAX_WALL_SPEED) {
                // Scaling both axes keeps the direction: (300, 400) has length 500 and becomes
                // (228, 304), of length 380.
                speed_ = speed_ * (MAX_WALL_SPEED / speed);
            }
        }
    }
}

void Player::collectCoin(const std::shared_ptr<Coin>& coin) {
    StickablePhysicObject::collectCoin(coin);
    if (currentAnimation_ == SPEED_TEXTURE) {
        playAnimation(COIN_SPEED_TEXTURE, false);
    } else if (currentAnimation_ == IDLE_TEXTURE) {
        playAnimation(COIN_IDLE_TEXTURE, false);
        // Coin animations replace only idle and speed. On an obstacle the fresh view must get its
        // wall shift, orientation and tilt back.
        if (state_ == STATE_STICKED) {
            lowerPivotOnWall();
            applyStickOrientation();
            handleBodyInclination();
        }
    }
    fw::dispatch(*this, COIN_COLLECTED, coin);
    if (context_.services != nullptr) {
        context_.services->incrementAchievementValue(coin->isDiamond() ? "diamond" : "coin", 1);
    }
    if (context_.sound != nullptr) {
        context_.sound->playSound("coin", 0.5 + 0.5 * context_.random->nextDouble());
    }
}

void Player::attractCoin(const std::shared_ptr<Coin>& coin) {
    StickablePhysicObject::attractCoin(coin);
    fw::dispatch(*this, Coin::COIN_TOUCHED, coin);
}

void Player::unstick(const std::shared_ptr<AObstacle>& obstacle, bool free) {
    if (clip_) {
        clip_->display()->setScaleX(-1);
    }
    // Clears the -1 left by a wall's up line, which would otherwise turn him over in flight.
    reverseBody_ = 1;
    StickablePhysicObject::unstick(obstacle, free);
    if (dispatchUnstickEvent_) {
        PlayerEvent event(PlayerEvent::ACTION_UNSTICK, obstacle);
        dispatchEvent(event);
    }
}

void Player::handleBodyInclination() {
    // A zero speed has no direction, so the last rotation stays. Otherwise the view turns along
    // the speed and flips vertically when x is not positive: with reverseBody_ at 1, flying right
    // gives 1 and flying left gives -1.
    if (!clip_ || (speed_.x == 0 && speed_.y == 0)) {
        return;
    }
    auto view = clip_->display();
    view->setRotation(MathUtils::getAngle(fw::Point(0, 0), speed_, true));
    view->setScaleY(speed_.x > 0 ? reverseBody_ : -reverseBody_);
}

void Player::destroy() {
    StickablePhysicObject::destroy();
    stopClip();
    // Without this, playing the same animation again would be taken as already running and show
    // nothing.
    currentAnimation_.clear();
}

void Player::win() {
    fw::dispatch(*this, STATUS_WIN);
}

// The guard gives one death per life, even if spikes and a fall follow each other. Listeners run
// before the state changes, and STATE_INACTIVE then overrides any state they set; from there on
// the engine no longer steps the hero.
void Player::die() {
    if (state_ == STATE_INACTIVE) {
        return;
    }
    fw::dispatch(*this, STATUS_DEAD);
    state_ = STATE_INACTIVE;
    if (context_.sound != nullptr) {
        context_.sound->playSound("death", 1);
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

// STATUS_PCP_LEFT is another name for STATUS_CHECK_POINT_LEFT, so a listener on either hears both
// kinds of wheel.
void Player::PCPLeft(const WheelPtr& pcpWheel) {
    fw::dispatch(*this, STATUS_PCP_LEFT, pcpWheel);
}

}  // namespace zindo
