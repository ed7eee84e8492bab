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

    std::int32_t getCheckPointNumber() const { return _checkPointNumber; }
    std::int32_t getState() const { return _state; }
    std::int32_t getTime() const { return _time; }
    // The captive's motion, one displayed frame of `seconds` (the frame handlers call it).
    void advanceCaptive(double seconds);
    bool isHappy() const { return _happy; }
    const std::shared_ptr<fw::DisplayObject>& getTower() const { return _fort; }
    const std::shared_ptr<fw::DisplayObject>& getBar() const { return _bar; }
    const std::shared_ptr<fw::DisplayObject>& getLock() const { return _lock; }
    const std::shared_ptr<fw::DisplayObject>& getNumber() const { return _numberTF; }
    const std::shared_ptr<fw::DisplayObject>& getCaptive() const { return _prisonnerView; }
    const std::string& getCaptiveTexture() const { return _captiveTexture; }

private:
    bool isOpen() const { return _state != STATE_CLOSED; }
    void startOpening();
    void activate();
    void setCaptive(const std::string& texturePrefix);
    void listenFrames();
    void placePictures(bool open);

    std::int32_t _checkPointNumber = 0;
    std::int32_t _time = -1;
    std::int32_t _state = STATE_CLOSED;
    bool _happy = false;
    double timeElapsed = 0.0;
    double _lastJugglerTime = -1.0;
    std::shared_ptr<fw::DisplayObject> _wheelBack;
    std::shared_ptr<fw::DisplayObject> _bg;
    std::shared_ptr<fw::DisplayObject> _wheelFront;
    std::shared_ptr<IGameClip> _prisonner;
    std::shared_ptr<fw::DisplayObject> _prisonnerView;
    std::string _captiveTexture;
    std::shared_ptr<fw::DisplayObject> _bar;
    std::shared_ptr<fw::DisplayObject> _fort;
    std::shared_ptr<fw::DisplayObject> _lock;
    std::shared_ptr<fw::DisplayObject> _numberTF;
    bool _listening = false;
};

}  // namespace zindo::orvid
