#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/obstacle/wheel/APowerWheel.h"

namespace zindo {

// The eject wheel: taps do nothing; the wheel throws the hero itself when his angle passes its axis. It then
// stops while a spring plays, and throws along the axis when the spring ends. Levels are checked for a
// frequency of 0 when read (checkEntry); should one still come, a tap frees the hero from that wheel.
class AutomaticWheel : public APowerWheel {
public:
    AutomaticWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void setBaseImage(const std::string& textureName) override;
    void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise, double frequency,
                   double currentTime = 0) override;
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    void tick(double time) override;
    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void detach(const StickablePhysicObject* object) override;
    void destroy() override;

    double getAxeAngle() const { return axeAngle_; }
    bool isEjecting() const { return ejecting_; }
    // Whether a body at `after` degrees after a turn of `delta` degrees has passed the axis (degrees).
    static bool reachesAxis(double axis, double after, double delta);
    // Checks a level entry of this kind: its angle is brought into 0..360 in the entry, and a frequency of
    // 0 (a wheel that would hold the hero for ever) is refused with the returned message.
    static std::optional<std::string> checkEntry(ObstacleEntry& entry);
    // An angle in degrees brought into [0, 360).
    static double normaliseAngle(double degrees);

private:
    void startSpring();
    void onSpringComplete();

    double axeAngle_ = 0.0;
    double radAxeAngle_ = 0.0;
    std::shared_ptr<fw::DisplayObject> arrowImage_;
    std::vector<std::shared_ptr<StickablePhysicObject>> ejectedObjectList_;
    bool ejecting_ = false;
};

}  // namespace zindo
