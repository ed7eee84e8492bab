/*
 * Works out how far the view should step in one frame; the view rectangle is only read here, and
 * the caller applies the step. A point set with gotoPosition takes priority, and once it is
 * reached or cleared update goes back to following the target given to init. After stop or clean
 * the step is zero.
 */
#include "game/core/Camera.h"

#include "game/core/physics/StickablePhysicObject.h"
#include "game/obstacle/wheel/AWheel.h"
#include "platform/core/Int32.h"

namespace zindo {

Camera::Camera(std::shared_ptr<fw::Rectangle> viewRect, const fw::Rectangle& levelSpace)
    : viewRect_(std::move(viewRect)), levelSpaceBottom_(levelSpace.bottom()) {
    if (viewRect_) {
        screenWidth = fw::toInt32(viewRect_->width);
        screenHeight = fw::toInt32(viewRect_->height);
    }
}

void Camera::init(std::shared_ptr<StickablePhysicObject> target) {
    target_ = std::move(target);
}

void Camera::applyFloor(fw::Point& step) const {
    if (step.y > 0 && viewRect_->bottom() + step.y >= levelSpaceBottom_ + FLOOR_MARGIN) {
        step.y = 0;
    }
}

const fw::Point& Camera::update() {
    if (!active_ || !viewRect_) {
        stopped_ = fw::Point();
        return stopped_;
    }
    fw::Point& step = newOffsetPoint_;
    if (positionToGo_) {
        const fw::Point centre(viewRect_->x + screenWidth * 0.5, viewRect_->y + screenHeight * 0.5);
        const fw::Point d = *positionToGo_ - centre;
        step = d * 0.1;
        bool ended = false;
        const double length = step.length();
        // A tenth of the remaining distance is covered per frame, within limits: 200 units away
        // gives 20, cut to 15; 1 unit away gives 0.1, below 0.2, so the whole rest is taken and
        // the glide ends.
        if (length > MAX_MOVE_LENGTH) {
            step = step * (MAX_MOVE_LENGTH / length);
        } else if (length < MIN_MOVE_LENGTH) {
            step = d;
            ended = true;
        }
        // A point below the floor cannot be reached, so the glide also ends once only a negligible
        // sideways step is left.
        if (step.y > 0 && viewRect_->bottom() + step.y >= levelSpaceBottom_ + FLOOR_MARGIN) {
            step.y = 0;
            if (!ended && step.x > -0.1 && step.x < 0.1) {
                ended = true;
            }
        }
        if (ended) {
            // Cleared before the event, so a listener may set the next point without losing it.
            positionToGo_.reset();
            fw::dispatch(*this, COMPLETE);
        }
        return step;
    }
    if (!target_) {
        step = fw::Point();
        return step;
    }
    const fw::DisplayObject* aim = target_.get();
    bool aimIsWheel = false;
    if (target_->getState() == StickablePhysicObject::STATE_STICKED) {
        auto stuck = target_->getStickedObstacle();
        auto* wheel = dynamic_cast<AWheel*>(stuck.get());
        if (wheel != nullptr && !wheel->isWarpWheel()) {
            aim = wheel;
            aimIsWheel = true;
        }
    }
    const auto& speed = target_->getSpeed();
    // An aim 100 units right of the centre, moving at 300, gives 20 + 5.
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
    positionToGo_ = std::move(position);
}

void Camera::stop() {
    active_ = false;
}

void Camera::resume() {
    active_ = true;
}

void Camera::clean() {
    target_.reset();
    viewRect_.reset();
    positionToGo_.reset();
    // The offset is replaced, not zeroed, so a holder of the old point no longer moves the view.
    camOffset = std::make_shared<fw::Point>();
}

void Camera::destroy() {
    clean();
}

}  // namespace zindo
