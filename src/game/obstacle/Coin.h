#pragma once

#include <cstdint>
#include <memory>

#include "game/core/IGameClip.h"
#include "game/obstacle/AObstacle.h"
#include "platform/core/EventType.h"

namespace zindo {

// A pickup. The physics collects a coin the hero comes close to and attracts one he passes near (the
// magnet); an attracted coin flies to him one step per frame, moved by the scene, and is collected when it
// reaches him. A diamond is a coin whose record was drawn as a diamond for this run.
class Coin : public AObstacle {
public:
    static constexpr const char* COIN = "coin";
    // Sent by the hero when he attracts a coin (data: that coin).
    static constexpr fw::EventType<std::shared_ptr<Coin>> COIN_TOUCHED{"coinTouched"};
    static constexpr std::int32_t COIN_RADIUS = 10;
    static constexpr const char* TEXTURE_NAME = "mini_coin";
    static constexpr const char* DIAMOND_TEXTURE_NAME = "mini_diamond";

    // The magnet radius of every coin, in units.
    static inline std::int32_t COIN_MAGNET_RADIUS = 20;
    static void setMagnetRadius(std::int32_t value) { COIN_MAGNET_RADIUS = value; }

    Coin(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    std::int32_t getCategory() const override { return CATEGORY_COIN; }
    void init(const fw::Point& position);
    void setBaseImage(const std::string& textureName);
    // The coin starts to fly to `target`.
    void follow(const std::shared_ptr<StickablePhysicObject>& target);
    // The coin is taken.
    void hit(const std::shared_ptr<StickablePhysicObject>& target);
    // One flight step (the scene calls it once per frame for every touched coin).
    void tick(double time) override;
    bool hasTarget() const { return hasTarget_; }
    std::shared_ptr<StickablePhysicObject> getTarget() const { return target_.lock(); }
    bool isTaken() const { return taken_; }
    bool isDiamond() const { return isDiamond_; }
    double getFlightSpeed() const { return speed_; }
    const std::shared_ptr<IGameClip>& getClip() const { return clip_; }
    void destroy() override;

private:
    std::weak_ptr<StickablePhysicObject> target_;
    bool hasTarget_ = false;
    double speed_ = 0.0;
    bool taken_ = false;
    bool isDiamond_ = false;
    std::shared_ptr<IGameClip> clip_;
};

}  // namespace zindo
