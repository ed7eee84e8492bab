/*
 * Declares the goal wheel, which extends the common wheel with a door, a balcony, a princess clip
 * and a fire clip held next to the base picture. It overrides the touch, picture, placement and
 * teardown steps, and callers learn the outcome by polling isWon().
 */
#pragma once

#include "game/obstacle/wheel/AWheel.h"

namespace zindo {

// The goal of the level: touching it wins. Its princess takes fright and its tower catches fire.
class EndWheel : public AWheel {
public:
    static constexpr double FIRE_SCALE = 1.2781954887218046;

    EndWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void setBaseImage(const std::string& textureName) override;
    void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise, double frequency,
                   double currentTime = 0) override;
    void destroy() override;
    bool isWon() const { return won_; }
    // Both getters return a reference to the member itself, so a caller that keeps the clip beyond
    // the wheel's life must copy the pointer.
    const std::shared_ptr<IGameClip>& getPrincess() const { return princess_; }
    const std::shared_ptr<IGameClip>& getFireAnimation() const { return fireAnimation_; }

private:
    void placeCentred(const std::shared_ptr<fw::DisplayObject>& picture, double y);

    std::shared_ptr<fw::DisplayObject> door_;
    std::shared_ptr<fw::DisplayObject> balcony_;
    std::shared_ptr<IGameClip> princess_;
    std::shared_ptr<IGameClip> fireAnimation_;
    bool won_ = false;
};

}  // namespace zindo
