#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/obstacle/wheel/AWheel.h"

namespace zindo::orvid {

// A payable checkpoint: named in the level file, priced by the segment its name starts with, and bought
// or not. A bought one shows its "on" look and a star turning against the wheel.
class PCPWheel : public AWheel {
public:
    static constexpr const char* TYPE = "payableCheckPointWheel";
    PCPWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    void setBaseImage(const std::string& textureName) override;
    void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise, double frequency,
                   double currentTime = 0) override;
    void destroy() override;
    bool isSafeWheel() const override { return true; }

    bool isActivated() const { return isActivated_; }
    // Marks it bought and shows the "on" look (nothing when already bought).
    void activate();
    const std::string& getPCPName() const { return pcpName_; }
    std::int32_t getPrice() const { return price_; }
    const std::shared_ptr<fw::DisplayObject>& getStar() const { return starImage_; }
    const std::string& getBackTexture() const { return backTexture_; }

protected:
    double turnWheel(double time) override;
    void initBaseImageDimension() override;

private:
    std::string pcpName_;
    std::int32_t price_ = 0;
    bool isActivated_ = false;
    std::string backTexture_;
    std::shared_ptr<fw::DisplayObject> backImage_;
    std::shared_ptr<fw::DisplayObject> borderImage_;
    std::shared_ptr<fw::DisplayObject> starImage_;
};

}  // namespace zindo::orvid
