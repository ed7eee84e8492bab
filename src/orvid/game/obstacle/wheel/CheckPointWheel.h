#pragma once

#include <cstdint>
#include <memory>

#include "game/obstacle/wheel/AWheel.h"
#include "platform/display/Sprite.h"

namespace zindo::orvid {

// A numbered checkpoint: a wheel carrying a small fortress in which a captive is locked. At the hero's
// first arrival it records the checkpoint as reached, logs the level events, raises the fortress and frees
// the captive; a checkpoint reached before shows the fortress open.
class CheckPointWheel : public AWheel {
public:
    static constexpr const char* TYPE = "checkPointWheel";
    static constexpr std::int32_t RADIUS = 80;
    static constexpr std::int32_t STATE_CLOSED = 0;
    static constexpr std::int32_t STATE_OPENING = 1;
    static constexpr std::int32_t STATE_OPENED = 2;
    static constexpr double TOWER_RISE = 43;
    static constexpr double OPENING_TIME = 3;

    CheckPointWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);
    ~CheckPointWheel() override;

    void stick(const std::shared_ptr<StickablePhysicObject>& object, bool playSound = true) override;
    void eject(const std::shared_ptr<StickablePhysicObject>& object, bool free = false) override;
    void setBaseImage(const std::string& textureName) override;
    void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise, double frequency,
                   double currentTime = 0) override;
    void destroy() override;
    bool isSafeWheel() const override { return true; }

    std::int32_t getCheckPointNumber() const { return checkPointNumber_; }
    std::int32_t getState() const { return state_; }
    std::int32_t getTime() const { return time_; }
    // The captive's motion, one displayed frame of `seconds` (the frame handlers call it).
    void advanceCaptive(double seconds);
    bool isHappy() const { return happy_; }
    const std::shared_ptr<fw::DisplayObject>& getTower() const { return fort_; }
    const std::shared_ptr<fw::DisplayObject>& getBar() const { return bar_; }
    const std::shared_ptr<fw::DisplayObject>& getLock() const { return lock_; }
    const std::shared_ptr<fw::DisplayObject>& getNumber() const { return numberTF_; }
    const std::shared_ptr<fw::DisplayObject>& getCaptive() const { return prisonnerView_; }
    const std::string& getCaptiveTexture() const { return captiveTexture_; }

private:
    bool isOpen() const { return state_ != STATE_CLOSED; }
    void startOpening();
    void activate();
    void setCaptive(const std::string& texturePrefix);
    void listenFrames();
    void placePictures(bool open);

    std::int32_t checkPointNumber_ = 0;
    std::int32_t time_ = -1;
    std::int32_t state_ = STATE_CLOSED;
    bool happy_ = false;
    double timeElapsed_ = 0.0;
    double lastJugglerTime_ = -1.0;
    std::shared_ptr<fw::DisplayObject> wheelBack_;
    std::shared_ptr<fw::DisplayObject> bg_;
    std::shared_ptr<fw::DisplayObject> wheelFront_;
    std::shared_ptr<IGameClip> prisonner_;
    std::shared_ptr<fw::DisplayObject> prisonnerView_;
    std::string captiveTexture_;
    std::shared_ptr<fw::DisplayObject> bar_;
    std::shared_ptr<fw::DisplayObject> fort_;
    std::shared_ptr<fw::DisplayObject> lock_;
    std::shared_ptr<fw::DisplayObject> numberTF_;
    bool listening_ = false;
};

}  // namespace zindo::orvid
