#pragma once

#include "game/obstacle/wheel/AWheel.h"

namespace zindo {

// A wheel half covered with spikes: a touch on the spiked half kills, the other half carries as a plain
// wheel does. Unturned, the spiked half is the lower half on screen (angles 0 to π); the wheel starts turned
// by the record's "angle" (degrees).
class HaflWheel : public AWheel {
public:
    HaflWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void setBaseImage(const std::string& textureName) override;
    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void tick(double time) override;
    void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise, double frequency,
                   double currentTime = 0) override;
    void setTarget(const std::shared_ptr<StickablePhysicObject>& target);
    void destroy() override;

    // Whether a body at `point` touches the spiked half.
    bool isOnSpikes(const fw::Point& point) const;
    double getStartingAngle() const { return startingAngle_; }

protected:
    void initWheelRotation(double time) override;

private:
    double startingAngle_ = 0.0;
    std::shared_ptr<fw::DisplayObject> pupilImage_;
    std::weak_ptr<StickablePhysicObject> target_;
    double eyeSize_ = 35;
};

}  // namespace zindo
