/*
 * Declares a wheel that turns a catch into an immediate throw and pulses through a tween it does
 * not own.
 */
#pragma once

#include "game/obstacle/wheel/APowerWheel.h"
#include "platform/core/Tween.h"

namespace zindo {

// The bumper: throws the hero the moment he touches it, always with 250, and pulses.
class BumperWheel : public APowerWheel {
public:
    BumperWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void setBaseImage(const std::string& textureName) override;
    void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise, double frequency,
                   double currentTime = 0) override;
    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    void tick(double time) override;
    void destroy() override;
    std::shared_ptr<fw::Tween> getPulse() const { return tween_.lock(); }

private:
    std::shared_ptr<fw::DisplayObject> logoImage_;
    // Weak because the clock keeps the running tween; getPulse gives null once it is gone.
    std::weak_ptr<fw::Tween> tween_;
    // Taken in initWheel, as the size a pulse starts from and returns to.
    double baseScale_ = 1.0;
};

}  // namespace zindo
