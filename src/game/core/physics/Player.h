#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/CoreContext.h"
#include "game/core/IGameClip.h"
#include "game/core/physics/StickablePhysicObject.h"
#include "platform/core/EventType.h"

namespace zindo {

class AWheel;
class Coin;

// The hero: the one body of the physics, a flame of radius 13 and mass 0.3 whose animation follows what he
// does. He plays the sounds of his jumps, pickups and death, counts his jumps and pickups, and tells the
// game what happens to him through the events below (all dispatched synchronously, from inside the physics
// step), plus Coin::COIN_TOUCHED when he attracts a coin and PlayerEvent's "actionStick" and
// "actionUnstick" while switched on. The checkpoint events carry the checkpoint wheel as a core wheel; a
// listener tells the kinds apart by the wheel's class.
class Player : public StickablePhysicObject {
public:
    static constexpr const char* IDLE_TEXTURE = "zindo_idle";
    static constexpr const char* STICK_TEXTURE = "zindo_stick";
    static constexpr const char* SPEED_TEXTURE = "zindo_speed";
    static constexpr const char* DEAD_TEXTURE = "zindo_dead";
    static constexpr const char* FALL_TEXTURE = "zindo_fall";
    static constexpr const char* COIN_IDLE_TEXTURE = "zindo_coins_idle";
    static constexpr const char* COIN_SPEED_TEXTURE = "zindo_coins_speed";

    using WheelPtr = std::shared_ptr<AWheel>;
    // Spikes or a fall below the level.
    static constexpr fw::EventType<void> STATUS_DEAD{"statusDead"};
    // He stuck to the end wheel.
    static constexpr fw::EventType<void> STATUS_WIN{"statusWin"};
    // He took a coin (once per coin, diamonds included).
    static constexpr fw::EventType<std::shared_ptr<Coin>> COIN_COLLECTED{"coinCollected"};
    // He stuck to a safe wheel.
    static constexpr fw::EventType<WheelPtr> SAFE_WHEEL{"safeWheel"};
    // He stuck to a checkpoint, to a payable checkpoint, or left either.
    static constexpr fw::EventType<WheelPtr> STATUS_CHECK_POINT{"statusCheckPoint", fw::Bubbles::Yes};
    static constexpr fw::EventType<WheelPtr> STATUS_PAYABLE_CHECK_POINT{"statusPayableCheckPoint",
                                                                        fw::Bubbles::Yes};
    static constexpr fw::EventType<WheelPtr> STATUS_CHECK_POINT_LEFT{"statusCheckPointLeft",
                                                                     fw::Bubbles::Yes};
    static constexpr const fw::EventType<WheelPtr>& STATUS_PCP_LEFT = STATUS_CHECK_POINT_LEFT;

    static constexpr std::int32_t HERO_RADIUS = 13;
    static constexpr double HERO_MASS = 0.3;

    explicit Player(CoreContext& context);
    ~Player() override;

    void initObject(const fw::Point& position, const fw::Point& speed, double mass) override;
    void setJumpImpulsion(const fw::Point& impulsion, bool free = false) override;
    void stick(const std::shared_ptr<AObstacle>& obstacle) override;
    void applyAccel(const fw::Point& accel, double time) override;
    void collectCoin(const std::shared_ptr<Coin>& coin) override;
    void attractCoin(const std::shared_ptr<Coin>& coin) override;
    void unstick(const std::shared_ptr<AObstacle>& obstacle, bool free) override;
    void destroy() override;

    // Idle animation, falling state, off any obstacle, speed (0, 0), fully opaque.
    void revive();
    void setBodyAnimation(const std::string& animationName);
    void playAnimation(const std::string& animationName, bool loop);
    void handleBodyInclination();
    void setDispatchStick(bool value) { dispatchStickEvent_ = value; }
    void setDispatchUnstick(bool value) { dispatchUnstickEvent_ = value; }
    void win();
    // Death by spikes; nothing when the hero is already inactive.
    void picked(const std::string& obstacleName);
    // Death by a fall below the level; nothing when the hero is already inactive.
    void fall();
    // Called by the checkpoint wheels when he sticks to them and when they eject him.
    void stickOnCheckPoint(const WheelPtr& checkPoint);
    void checkPointLeft(const WheelPtr& checkPoint);
    void stickOnPCP(const WheelPtr& pcpWheel);
    void PCPLeft(const WheelPtr& pcpWheel);

    const std::string& getCurrentAnimation() const { return currentAnimation_; }
    const std::shared_ptr<IGameClip>& getBodyClip() const { return clip_; }
    std::int32_t getReverseBody() const { return reverseBody_; }
    double getDeathFallingCount() const { return deathFallingCount_; }

    // Frame rate and pivot fractions of an animation of the table.
    static double animationSpeedByName(const std::string& animationName);
    static fw::Point pivotRatioByName(const std::string& animationName);
    // Whether the hero announces "safeWheel" on that obstacle.
    static bool isSafeWheel(const AObstacle* obstacle);

private:
    void die();
    void onClipComplete();
    void applyStickOrientation();
    void lowerPivotOnWall();
    void stopClip();

    CoreContext& context_;
    std::shared_ptr<IGameClip> clip_;
    std::string currentAnimation_;
    std::int32_t reverseBody_ = -1;
    bool dispatchStickEvent_ = false;
    bool dispatchUnstickEvent_ = false;
    double deathFallingCount_ = 0.0;
};

}  // namespace zindo
