#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "game/core/IGameClip.h"
#include "game/obstacle/AObstacle.h"
#include "game/obstacle/wheel/WheelKind.h"

namespace zindo {

// The base of every wheel kind (the core's ten of WheelKinds and those a front end adds): a disc turning at a
// constant rate that catches a body touching it, carries it around its rim and throws it off outward along
// the radius on a tap.
//
// Angles on the rim are radians from +x toward +y (clockwise on screen), 0 to 2π. A positive frequency turns
// clockwise on screen.
class AWheel : public AObstacle {
public:
    static constexpr std::int32_t CLOCKWISE = 1;
    static constexpr std::int32_t COUNTER_CLOCKWISE = -1;
    static constexpr std::int32_t CLOCKWISE_NONE = 0;
    static constexpr double WHEEL_STICKED_OBJECT_MARGIN = 4;

    static constexpr const char* TYPE_BASIC = "basicWheel";
    static constexpr const char* TYPE_SPIKE = "spikeWheel";
    static constexpr const char* TYPE_HALF = "halfWheel";
    static constexpr const char* TYPE_POWER = "powerWheel";
    static constexpr const char* TYPE_EJECT = "ejectWheel";
    static constexpr const char* TYPE_BUMPER = "bumperWheel";
    static constexpr const char* TYPE_BOMB = "bombWheel";
    static constexpr const char* TYPE_STOP = "stopWheel";
    static constexpr const char* TYPE_WARP = "warpWheel";
    static constexpr const char* TYPE_END = "endWheel";

    // Makes the wheel class of a type string.
    using Factory = WheelKind::Maker;
    // The class for a type string of the shared registry; raises "this type is not a valid Wheel type : "
    // + type for any other.
    static Factory getWheelClassDefitionByType(const std::string& wheelType);
    // Constructs the wheel of the record's type, from the context's registry.
    static std::shared_ptr<AWheel> create(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    AWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    std::int32_t getCategory() const override { return CATEGORY_WHEEL; }
    virtual void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                           double frequency, double currentTime = 0);
    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    virtual void setBaseImage(const std::string& textureName);
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    virtual fw::Point getJumpImpulsion(const StickablePhysicObject& stickablePhysicObject) const;
    virtual double getJumpImpulsionValue() const { return JUMP_IMPULSION; }
    void tick(double time) override;
    std::int32_t getClockWise() const;
    std::int32_t getRadius() const { return radius_; }
    double getFrequency() const { return frequency_; }
    void detach(const StickablePhysicObject* object) override;
    void destroy() override;

    // The stored rim angle of a stuck body (0 when none).
    double getObjectAngle(const StickablePhysicObject* object) const;
    const std::shared_ptr<fw::DisplayObject>& getBaseImage() const { return baseImage_; }
    // Scale of the base picture (diameter over texture size), given to every other picture of the wheel.
    double getBaseScale() const;
    // A body sticking here makes the hero announce a safe wheel.
    virtual bool isSafeWheel() const { return false; }
    virtual bool isWarpWheel() const { return false; }
    // The base picture's rotation in [0, 2π).
    double getBaseRotation() const;

    const std::int32_t JUMP_IMPULSION = 200;

protected:
    virtual void initBaseImageDimension();
    virtual void initWheelRotation(double time);
    // Turns the base picture by time × frequency turns and returns that angle in radians.
    virtual double turnWheel(double time);
    // Puts every stuck body `delta` further around the rim.
    void carryBodies(double delta);
    // The direction from the centre to `point` in [0, 2π) (0 for the centre itself).
    double angleAround(const fw::Point& point) const;
    void playStickSound();
    // Replaces the base picture by a clip (its display takes the place, rotation and scale of the old one).
    void setBaseClip(const std::shared_ptr<IGameClip>& clip, bool onTop);
    // Puts a still picture back in place of the base clip, with the clip's rotation and scale.
    void restoreBaseImage(const std::string& textureName, bool onTop);
    // Stops the base clip, drops its completion listener and takes it off the clock.
    void releaseBaseClip();
    // Centres a picture, gives it the base scale and adds it.
    void addCentred(const std::shared_ptr<fw::DisplayObject>& picture, double scale);
    // Moves a pupil from the centre toward the target's place on screen, or back to the centre.
    void placePupil(fw::DisplayObject& pupil, const fw::DisplayObject* target, double eyeSize) const;

    double frequency_ = 0.0;
    std::int32_t clockwise_ = CLOCKWISE_NONE;
    std::int32_t radius_ = 0;
    std::shared_ptr<fw::DisplayObject> baseImage_;
    std::shared_ptr<IGameClip> baseClip_;
    std::unordered_map<const StickablePhysicObject*, double> objectAngleByObject_;
};

}  // namespace zindo
