#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/CoreContext.h"
#include "game/core/IGameClip.h"
#include "game/core/physics/StickablePhysicObject.h"

namespace zindo {

class AWheel;
namespace orvid {
class CheckPointWheel;
class PCPWheel;
}  // namespace orvid

// The hero: the one body of the physics, a flame of radius 13 and mass 0.3 whose animation follows what he
// does. He plays the sounds of his jumps, pickups and death, counts his jumps and pickups, and tells the
// game what happens to him through events (all dispatched synchronously, from inside the physics step):
//
//   "statusDead"              no data                               spikes or a fall below the level
//   "statusWin"               no data                               he stuck to the end wheel
//   "coinCollected"           std::shared_ptr<Coin>                 he took a coin
//   "coinTouched"             std::shared_ptr<Coin>                 he attracted a coin
//   "safeWheel"               std::shared_ptr<AWheel>               he stuck to a safe wheel
//   "statusCheckPoint"        std::shared_ptr<orvid::CheckPointWheel>   (bubbles)
//   "statusPayableCheckPoint" std::shared_ptr<orvid::PCPWheel>          (bubbles)
//   "statusCheckPointLeft"    std::shared_ptr<AWheel>, the wheel left   (bubbles)
//   "actionStick", "actionUnstick"  PlayerEvent with the obstacle, while switched on
class Player : public StickablePhysicObject {
public:
    static constexpr const char* IDLE_TEXTURE = "zindo_idle";
    static constexpr const char* STICK_TEXTURE = "zindo_stick";
    static constexpr const char* SPEED_TEXTURE = "zindo_speed";
    static constexpr const char* DEAD_TEXTURE = "zindo_dead";
    static constexpr const char* FALL_TEXTURE = "zindo_fall";
    static constexpr const char* COIN_IDLE_TEXTURE = "zindo_coins_idle";
    static constexpr const char* COIN_SPEED_TEXTURE = "zindo_coins_speed";

    static constexpr const char* STATUS_DEAD = "statusDead";
    static constexpr const char* STATUS_WIN = "statusWin";
    static constexpr const char* COIN_COLLECTED = "coinCollected";
    static constexpr const char* STATUS_CHECK_POINT = "statusCheckPoint";
    static constexpr const char* STATUS_CHECK_POINT_LEFT = "statusCheckPointLeft";
    static constexpr const char* STATUS_PCP_LEFT = "statusCheckPointLeft";
    static constexpr const char* STATUS_PAYABLE_CHECK_POINT = "statusPayableCheckPoint";
    static constexpr const char* SAFE_WHEEL = "safeWheel";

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
    void setDispatchStick(bool value) { _dispatchStickEvent = value; }
    void setDispatchUnstick(bool value) { _dispatchUnstickEvent = value; }
    void win();
    // Death by spikes; nothing when the hero is already inactive.
    void picked(const std::string& obstacleName);
    // Death by a fall below the level; nothing when the hero is already inactive.
    void fall();
    void stickOnCheckPoint(const std::shared_ptr<orvid::CheckPointWheel>& checkPoint);
    void checkPointLeft(const std::shared_ptr<orvid::CheckPointWheel>& checkPoint);
    void stickOnPCP(const std::shared_ptr<orvid::PCPWheel>& pcpWheel);
    void PCPLeft(const std::shared_ptr<orvid::PCPWheel>& pcpWheel);

    const std::string& getCurrentAnimation() const { return _currentAnimation; }
    const std::shared_ptr<IGameClip>& getBodyClip() const { return _clip; }
    std::int32_t getReverseBody() const { return _reverseBody; }
    double getDeathFallingCount() const { return _deathFallingCount; }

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

    CoreContext& _context;
    std::shared_ptr<IGameClip> _clip;
    std::string _currentAnimation;
    std::int32_t _reverseBody = -1;
    bool _dispatchStickEvent = false;
    bool _dispatchUnstickEvent = false;
    double _deathFallingCount = 0.0;
};

}  // namespace zindo
