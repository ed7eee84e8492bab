#pragma once

#include "game/obstacle/wheel/AWheel.h"

namespace zindo {

// The warp: it draws the hero into its centre and carries him, unseen, to its partner warp wheel, which he
// leaves with the speed he had when he entered.
//
// The partner's record is the entry's "linkedObstacleData" (an object with the partner entry's "x" and
// "y"), written by the level reader. A warp without a partner record is a plain wheel. At the partner the
// wheel waits for the partner to be linked and the hero to be centred on screen; it does not wait for ever:
// once the view has settled (the hero no longer moves on screen, as when the view rests on the level's floor
// or a tutorial offset holds it) or after EXIT_TIME_LIMIT seconds, the hero comes out.
class WarpWheel : public AWheel {
public:
    static constexpr double CENTER_TRANSLATION_DURATION = 0.2;
    static constexpr double INTER_WARP_TRANSLATION_DURATION = 0.3;
    static constexpr double EXIT_TIME_LIMIT = 1.0;
    static constexpr double SETTLED_DISTANCE = 0.1;
    static constexpr std::int32_t STATE_IDLE = 0;
    static constexpr std::int32_t STATE_ENTER = 1;
    static constexpr std::int32_t STATE_TRANSLATE = 2;
    static constexpr std::int32_t STATE_EXIT = 3;
    static constexpr std::int32_t STATE_COMPLETE = 4;

    WarpWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void setBaseImage(const std::string& textureName) override;
    void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise, double frequency,
                   double currentTime = 0) override;
    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void tick(double time) override;
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    fw::Point getJumpImpulsion(const StickablePhysicObject& stickablePhysicObject) const override;
    void destroy() override;

    void addWarpAnimation(double angle);
    bool isUsed() const { return !stickedObjectList_.empty(); }
    bool isActive() const { return isActive_; }
    void setLinkedWheel(const std::shared_ptr<WarpWheel>& warpWheel);
    std::shared_ptr<WarpWheel> getLinkedWheel() const { return linkedWarpWheel_.lock(); }
    bool hasPartnerRecord() const { return hasPartnerRecord_; }
    bool isWarpWheel() const override { return hasPartnerRecord_; }
    std::int32_t getState() const { return state_; }

private:
    void moveZindoToWarpCenter(double time);
    void moveZindoToNextWarp(double time);
    void waitForExit(double time);
    void exitHero(const std::shared_ptr<WarpWheel>& partner);

    std::int32_t state_ = STATE_IDLE;
    bool hasPartnerRecord_ = false;
    fw::Point partnerCentre_;
    std::weak_ptr<WarpWheel> linkedWarpWheel_;
    bool isActive_ = true;
    std::weak_ptr<StickablePhysicObject> player_;
    fw::Point speedOnCollision_;
    double currentTranslationTime_ = 0.0;
    fw::Point startTranslationPosition_;
    fw::Point endTranslationPosition_;
    double exitTime_ = 0.0;
    fw::Point lastScreenPosition_;
    bool hasLastScreenPosition_ = false;
    std::shared_ptr<fw::DisplayObject> warpBack_;
    std::shared_ptr<IGameClip> warpAnimation_;
};

}  // namespace zindo
