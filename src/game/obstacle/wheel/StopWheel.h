#pragma once

#include "game/obstacle/wheel/AWheel.h"

namespace zindo {

// The stop wheel: a tap at full speed brakes it almost to a stand for 2 s instead of throwing the hero; a
// tap while braked or while it regains speed throws him.
class StopWheel : public AWheel {
public:
    static constexpr double MIN_FREQUENCY = 0.05;
    static constexpr double STOP_DURATION = 2;
    // Each physics step brakes or regains this share of the full speed.
    static constexpr double SPEED_STEP_RATIO = 0.05;
    static constexpr std::int32_t STATE_MOVING = 0;
    static constexpr std::int32_t STATE_SLOW = 1;

    StopWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void setBaseImage(const std::string& textureName) override;
    void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise, double frequency,
                   double currentTime = 0) override;
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    void tick(double time) override;
    void destroy() override;
    bool isSafeWheel() const override { return true; }
    std::int32_t getState() const { return state_; }
    double getStopCount() const { return stopCount_; }

protected:
    void initBaseImageDimension() override;

private:
    void comeBack();

    std::int32_t state_ = STATE_MOVING;
    double stopCount_ = 0.0;
    double originalFrequency_ = 0.0;
    std::shared_ptr<fw::DisplayObject> frontImage_;
    std::shared_ptr<fw::DisplayObject> onLogoImage_;
    std::shared_ptr<fw::DisplayObject> onCircleImage_;
};

}  // namespace zindo
