#pragma once

#include <memory>

#include "game/obstacle/wheel/AWheel.h"

namespace zindo {

// The plain wheel: a face from the record's "image", a mouth, and an eye that follows the hero.
class BasicWheel : public AWheel {
public:
    static constexpr double EYE_SIZE = 35;

    BasicWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context);

    void setBaseImage(const std::string& textureName) override;
    void initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise, double frequency,
                   double currentTime = 0) override;
    void tick(double time) override;
    void destroy() override;
    void setTarget(const std::shared_ptr<StickablePhysicObject>& target);
    bool isSafeWheel() const override { return true; }

    // The mouth variant 1 to 4 of a record name "wheel_<index>".
    static int mouthVariant(const std::string& recordName);
    const std::shared_ptr<fw::DisplayObject>& getPupil() const { return pupilImage_; }
    const std::shared_ptr<fw::DisplayObject>& getMouth() const { return mouthView_; }
    double getEyeSize() const { return eyeSize_; }

protected:
    void initBaseImageDimension() override;
    // Base picture, face and pupil.
    void createPictures(const std::string& baseTexture, const std::string& faceTexture);

    std::shared_ptr<fw::DisplayObject> faceImage_;
    std::shared_ptr<fw::DisplayObject> pupilImage_;
    std::shared_ptr<IGameClip> mouthAnimation_;
    std::shared_ptr<fw::DisplayObject> mouthView_;
    std::weak_ptr<StickablePhysicObject> target_;
    double eyeSize_ = EYE_SIZE;
};

}  // namespace zindo
