/*
 * Draws a face, a mouth and a pupil over a fixed base picture. setBaseImage makes the pictures,
 * initBaseImageDimension centres and scales them, and initWheel adds them as children; tick then
 * moves the pupil toward the target given to setTarget. createPictures makes no mouth, so the null
 * checks let a wheel go without one.
 */
#include "game/obstacle/wheel/BasicWheel.h"

#include <cstdlib>

#include "game/core/physics/StickablePhysicObject.h"

namespace zindo {

BasicWheel::BasicWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {}

// Takes the number after the first underscore, modulo 4, plus 1: "wheel_6" gives 3. A name with no
// underscore, or with no number right after it, gives 1.
int BasicWheel::mouthVariant(const std::string& recordName) {
    const auto underscore = recordName.find('_');
    int index = 0;
    if (underscore != std::string::npos) {
        index = std::atoi(recordName.c_str() + underscore + 1);
    }
    return index % 4 + 1;
}

void BasicWheel::createPictures(const std::string& baseTexture, const std::string& faceTexture) {
    AWheel::setBaseImage(baseTexture);
    faceImage_ = context().art->image(faceTexture);
    pupilImage_ = context().art->image("eyePupil");
}

void BasicWheel::setBaseImage(const std::string& textureName) {
    createPictures("basicWheelBG", textureName);
    mouthAnimation_ =
        context().art->clip("wheelMouth_0" + std::to_string(mouthVariant(obstacleData_->getName())), 12);
    mouthView_ = mouthAnimation_->display();
}

void BasicWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                           double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    for (const auto& picture : {faceImage_, pupilImage_, mouthView_}) {
        if (picture) {
            addChild(picture);
        }
    }
}

void BasicWheel::initBaseImageDimension() {
    AWheel::initBaseImageDimension();
    const double s = getBaseScale();
    for (const auto& picture : {faceImage_, pupilImage_, mouthView_}) {
        if (picture) {
            picture->setPivot(picture->width() / 2, picture->height() / 2);
            picture->setScale(s);
        }
    }
    if (mouthView_ && faceImage_) {
        // The offset is added to the current y, so a second call would lower the mouth again.
        mouthView_->setY(mouthView_->y() + faceImage_->height() / 4);
    }
    eyeSize_ = EYE_SIZE * s;
}

void BasicWheel::tick(double time) {
    AWheel::tick(time);
    if (pupilImage_) {
        // target_ is weak, so the wheel does not keep the hero alive; once he is gone, lock gives
        // null and the pupil goes back to the centre.
        auto target = target_.lock();
        placePupil(*pupilImage_, target.get(), eyeSize_);
    }
}

void BasicWheel::setTarget(const std::shared_ptr<StickablePhysicObject>& target) {
    target_ = target;
}

void BasicWheel::destroy() {
    for (auto* picture : {&faceImage_, &pupilImage_, &mouthView_}) {
        if (*picture) {
            (*picture)->removeFromParent(true);
            picture->reset();
        }
    }
    mouthAnimation_.reset();
    target_.reset();
    AWheel::destroy();
}

}  // namespace zindo
