#include "game/core/Camera.h"

#include "game/core/physics/StickablePhysicObject.h"
#include "game/obstacle/wheel/AWheel.h"
#include "platform/core/Int32.h"

namespace zindo {

Camera::Camera(std::shared_ptr<fw::Rectangle> viewRect, const fw::Rectangle& levelSpace)
    : _viewRect(std::move(viewRect)), _levelSpaceBottom(levelSpace.bottom()) {
    if (_viewRect) {
        screenWidth = fw::toInt32(_viewRect->width);
        screenHeight = fw::toInt32(_viewRect->height);
    }
}

void Camera::init(std::shared_ptr<StickablePhysicObject> target) {
    _target = std::move(target);
}

void Camera::applyFloor(fw::Point& step) const {
    if (step.y > 0 && _viewRect->bottom() + step.y >= _levelSpaceBottom + FLOOR_MARGIN) {
        step.y = 0;
    }
}

const fw::Point& Camera::update() {
    if (!_active || !_viewRect) {
        _stopped = fw::Point();
        return _stopped;
    }
    fw::Point& step = _newOffsetPoint;
    if (_positionToGo) {
        const fw::Point centre(_viewRect->x + screenWidth * 0.5, _viewRect->y + screenHeight * 0.5);
        const fw::Point d = *_positionToGo - centre;
        step = d * 0.1;
        bool ended = false;
        const double length = step.length();
        if (length > MAX_MOVE_LENGTH) {
            step = step * (MAX_MOVE_LENGTH / length);
        } else if (length < MIN_MOVE_LENGTH) {
            step = d;
            ended = true;
        }
        if (step.y > 0 && _viewRect->bottom() + step.y >= _levelSpaceBottom + FLOOR_MARGIN) {
            step.y = 0;
            if (!ended && step.x > -0.1 && step.x < 0.1) {
                ended = true;
            }
        }
        if (ended) {
            _positionToGo.reset();
            fw::dispatch(*this, COMPLETE);
        }
        return step;
    }
    if (!_target) {
        step = fw::Point();
        return step;
    }
    const fw::DisplayObject* aim = _target.get();
    bool aimIsWheel = false;
    if (_target->getState() == StickablePhysicObject::STATE_STICKED) {
        auto stuck = _target->getStickedObstacle();
        auto* wheel = dynamic_cast<AWheel*>(stuck.get());
        if (wheel != nullptr && !wheel->isWarpWheel()) {
            aim = wheel;
            aimIsWheel = true;
        }
    }
    const auto& speed = _target->getSpeed();
    step.x = (aim->x() + camOffset->x - screenWidth * 0.5) * 0.2 + speed.x / 60;
    step.y = (aim->y() + camOffset->y - screenHeight * 0.5) * 0.2 + speed.y / 60;
    applyFloor(step);
    if (aimIsWheel) {
        if (step.x > -0.01 && step.x < 0.01) {
            step.x = 0;
        }
        if (step.y > -0.01 && step.y < 0.01) {
            step.y = 0;
        }
    }
    return step;
}

void Camera::gotoPosition(std::shared_ptr<const fw::Point> position) {
    _positionToGo = std::move(position);
}

void Camera::stop() {
    _active = false;
}

void Camera::resume() {
    _active = true;
}

void Camera::clean() {
    _target.reset();
    _viewRect.reset();
    _positionToGo.reset();
    camOffset = std::make_shared<fw::Point>();
}

void Camera::destroy() {
    clean();
}

}  // namespace zindo
