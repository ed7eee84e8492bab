#include "game/obstacle/wheel/BasicWheel.h"

#include <cstdlib>

#include "game/core/physics/StickablePhysicObject.h"

namespace zindo {

BasicWheel::BasicWheel(std::shared_ptr<ObstacleData> obstacleData, CoreContext& context)
    : AWheel(std::move(obstacleData), context) {}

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
    _faceImage = context().art->image(faceTexture);
    _pupilImage = context().art->image("eyePupil");
}

void BasicWheel::setBaseImage(const std::string& textureName) {
    createPictures("basicWheelBG", textureName);
    _mouthAnimation =
        context().art->clip("wheelMouth_0" + std::to_string(mouthVariant(_obstacleData->getName())), 12);
    _mouthView = _mouthAnimation->display();
}

void BasicWheel::initWheel(const fw::Point& position, std::int32_t radius, std::int32_t clockwise,
                           double frequency, double currentTime) {
    AWheel::initWheel(position, radius, clockwise, frequency, currentTime);
    for (const auto& picture : {_faceImage, _pupilImage, _mouthView}) {
        if (picture) {
            addChild(picture);
        }
    }
}

void BasicWheel::initBaseImageDimension() {
    AWheel::initBaseImageDimension();
    const double s = getBaseScale();
    for (const auto& picture : {_faceImage, _pupilImage, _mouthView}) {
        if (picture) {
            picture->setPivot(picture->width() / 2, picture->height() / 2);
            picture->setScale(s);
        }
    }
    if (_mouthView && _faceImage) {
        _mouthView->setY(_mouthView->y() + _faceImage->height() / 4);
    }
    _eyeSize = EYE_SIZE * s;
}

void BasicWheel::tick(double time) {
    AWheel::tick(time);
    if (_pupilImage) {
        auto target = _target.lock();
        placePupil(*_pupilImage, target.get(), _eyeSize);
    }
}

void BasicWheel::setTarget(const std::shared_ptr<StickablePhysicObject>& target) {
    _target = target;
}

void BasicWheel::destroy() {
    for (auto* picture : {&_faceImage, &_pupilImage, &_mouthView}) {
        if (*picture) {
            (*picture)->removeFromParent(true);
            picture->reset();
        }
    }
    _mouthAnimation.reset();
    _target.reset();
    AWheel::destroy();
}

}  // namespace zindo
